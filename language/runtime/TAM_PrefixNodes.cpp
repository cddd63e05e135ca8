/*
 * Runs a chain of prefixes: a frame prefix moves SP past the frame's locals, and the temporaries
 * that follow are created together before the scope's code runs. The search for them happens at
 * the first run and its result is kept in the node that heads the run. Setting that node's child
 * drops the result, so the next run searches again.
 */
#include "language/runtime/TAM_PrefixNodes.h"

#include "language/runtime/TAM_BackingObject.h"
#include "language/runtime/TAM_VirtualMachine.h"
#include "lib/core/HV_TextStreamFormatter.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>

// Placement new in MakeIn and CopyIn builds straight into Storage without checking its size, so a
// backing class that outgrows four pointers (32 bytes where a pointer takes 8) has to stop the
// build here.
static_assert(std::max({sizeof(StringBackingTAMObjectClass), sizeof(TAMListBackingTAMObjectClass),
                         sizeof(TAMObjectBackingTAMObjectClass)}) <= TAMTemporaryStorageSize,
              "a temporary's backing object fits its room");
// The frame cell of a temporary made by copy first holds the room's own address, which
// TAMFillTemporary casts back to the room.
static_assert(offsetof(TAMTemporaryRoom, Storage) == 0, "a temporary's room begins with its object");

namespace
{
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

void TAMFramePrefixEXENode::SetChild(std::unique_ptr<EXENode> aChild)
{
    PrefixEXENode::SetChild(std::move(aChild));
    // Reads Child because the move has already emptied aChild.
    Body = TAMStatementChild(Child.get());
    Temporaries = TAMTemporaryChain();
}

void TAMFramePrefixEXENode::Execute()
{
    // Has to come before TAMSetSP, since it saves the SP that is put back.
    const SPRestorer Restorer;
    TAMSetSP(BP + InitialSize);
    RunScope();
}

// With six temporaries in a row, the first four are collected and Code stops at the fifth, whose
// own Execute then collects the last two. A null Code ends the loop too, because dynamic_cast of
// null yields null.
void TAMTemporaryChain::Find(EXENode* Chain)
{
    Found = true;
    Code = Chain;
    NumTemporaries = 0;
    while (NumTemporaries < MaxTemporaries)
    {
        const auto* Temporary = dynamic_cast<const TAMTemporaryEXENode*>(Code);
        if (!Temporary)
            break;
        Temporaries[NumTemporaries++] = Temporary;
        Code = Temporary->GetNext();
    }
    CodeStatement = TAMStatementChild(Code);
}

void TAMTemporaryEXENode::SetChild(std::unique_ptr<EXENode> aChild)
{
    PrefixEXENode::SetChild(std::move(aChild));
    Chain = TAMTemporaryChain();
}

void TAMTemporaryEXENode::Execute()
{
    // The search starts at this node, not its child, so that this temporary's own object is
    // created as well.
    if (!Chain.IsFound())
        Chain.Find(this);
    Chain.Run();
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
    return F << "HVString Temporary at BP+" << GetOffset();
}

HVTextStreamFormatter& TAMListTemporaryEXENode::Dump(HVTextStreamFormatter& F)
{
    return F << "TAM List Temporary at BP+" << GetOffset();
}

HVTextStreamFormatter& TAMObjectTemporaryEXENode::Dump(HVTextStreamFormatter& F)
{
    return F << "Object Temporary at BP+" << GetOffset();
}

