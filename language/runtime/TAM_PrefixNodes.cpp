#include "language/runtime/TAM_PrefixNodes.h"

#include "language/runtime/TAM_BackingObject.h"
#include "language/runtime/TAM_VirtualMachine.h"
#include "lib/core/HV_TextStreamFormatter.h"

namespace
{
// Runs Child with the temporary's pointer in the frame cell at BP + Offset.
void RunWithTemporary(BackingTAMObjectClass& Temporary, long Offset, EXENode* Child)
{
    TAMWriteAt<BackingTAMObjectClass*>(BP + Offset, &Temporary);
    Child->Execute();
}

// Puts SP back to where it was when made, however the scope ends.
class SPRestorer
{
public:
    SPRestorer() : SavedSP(SP) {}
    ~SPRestorer() { SP = SavedSP; }
    SPRestorer(const SPRestorer&) = delete;
    SPRestorer& operator=(const SPRestorer&) = delete;

private:
    TAMByte* SavedSP;
};
}

void TAMFramePrefixEXENode::SetChild(EXENode* aChild)
{
    PrefixEXENode::SetChild(aChild);
    Body = TAMStatementChild(aChild);
}

void TAMFramePrefixEXENode::Execute()
{
    const SPRestorer Restorer;
    TAMSetSP(BP + InitialSize);
    Body.Run(Child);
}

HVTextStreamFormatter& EnterSubprogramEXENode::Dump(HVTextStreamFormatter& F)
{
    return F << "Enter Subprogram, initial SP = BP+" << InitialSize;
}

HVTextStreamFormatter& EnterBlockEXENode::Dump(HVTextStreamFormatter& F)
{
    return F << "Enter Block, initial SP = BP+" << InitialSize;
}

HVTextStreamFormatter& ManageLocalSubprogramEXENode::Dump(HVTextStreamFormatter& F)
{
    return F << "Manage Local Subprogram";
}

HVTextStreamFormatter& StringTemporaryEXENode::Dump(HVTextStreamFormatter& F)
{
    return F << "HVString Temporary at BP+" << Offset;
}

void StringTemporaryEXENode::Execute()
{
    StringBackingTAMObjectClass Temporary;
    RunWithTemporary(Temporary, Offset, Child);
}

HVTextStreamFormatter& TAMListTemporaryEXENode::Dump(HVTextStreamFormatter& F)
{
    return F << "TAM List Temporary at BP+" << Offset;
}

void TAMListTemporaryEXENode::Execute()
{
    TAMListBackingTAMObjectClass Temporary{TAMList(ElementType)};
    RunWithTemporary(Temporary, Offset, Child);
}

HVTextStreamFormatter& TAMObjectTemporaryEXENode::Dump(HVTextStreamFormatter& F)
{
    return F << "Object Temporary at BP+" << Offset;
}

void TAMObjectTemporaryEXENode::Execute()
{
    TAMObjectBackingTAMObjectClass Temporary;
    RunWithTemporary(Temporary, Offset, Child);
}
