/*
 * Shares one code tree among handles through a counted record, which empty trees have too; the
 * last handle released deletes both.
 */
#include "language/runtime/TAM_EXETree.h"

#include "language/runtime/TAM_EXENode.h"
#include "lib/core/HV_Debug.h"

EXETree::EXETree() : Ref(new EXETreeReference{1, nullptr}) {}

EXETree::EXETree(EXENode* Head) : Ref(new EXETreeReference{1, Head}) {}

EXETree::EXETree(const EXETree& Other) : Ref(Other.Ref)
{
    ++Ref->NumRefs;
    HVAssert(Ref->NumRefs != 0);
}

EXETree& EXETree::operator=(const EXETree& anEXETree)
{
    // Counting up before Release keeps the tree alive when both handles already share it, as in
    // self-assignment with a count of 1.
    ++anEXETree.Ref->NumRefs;
    HVAssert(anEXETree.Ref->NumRefs != 0);
    Release();
    Ref = anEXETree.Ref;
    return *this;
}

EXETree::~EXETree()
{
    Release();
}

void EXETree::Release()
{
    if (--Ref->NumRefs == 0)
    {
        delete Ref->Head;
        delete Ref;
    }
}


void EXETree::Execute() const
{
    HVAssert(Ref->Head);
    if (!Ref->Head)
        return;
    TAMRunReturning(Ref->Head);
}
