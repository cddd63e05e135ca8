#include "lib/documents/HVFO_DistributeBlockStream.h"

#include "lib/core/HV_Debug.h"
#include "lib/documents/HVFO_Block.h"
#include "lib/documents/HVFO_ContentArea.h"
#include "lib/documents/HVFO_DistributionContext.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_set>
#include <utility>
#include <vector>

namespace
{
using Options = HVFO_DistributeBlockStream_Options;

// The kinds of moving on to another area.
enum MoveKind
{
    mkOutOfSpace = 0,
    mkColumn = 1,
    mkPage = 2,
    mkEvenPage = 3,
    mkOddPage = 4
};

// What fitting a group into the current area gave.
enum FitAnswer
{
    faQueued = 0,
    faSplit = 1,
    faDoesNotFit = 2
};

double SpaceBefore(const HVFO_Block* Block)
{
    return Block->GetStyle().BlockSpaceBefore;
}

double SpaceAfter(const HVFO_Block* Block)
{
    return Block->GetStyle().BlockSpaceAfter;
}

class Distributer
{
public:
    Distributer(HVFO_DistributionContext* aContext, const HVFO_BlockStream& aStream, HVFO_ContentArea* Area,
                const Options& anOptions)
        : Context(aContext), Stream(aStream), DistributionOptions(anOptions)
    {
        EnterArea(Area);
    }

    bool Run();

private:
    using Group = std::vector<HVFO_Block*>;

    void EnterArea(HVFO_ContentArea* Area);
    // The width, indents included, that a block takes of an area of the width: the whole area, unless a wrap
    // width asks for less.
    double BlockWidth(HVFO_Block* Block, double AvailableWidth);
    // Pops the next block; one too wide for the area is first divided, when the options ask for it.
    HVFO_Block* PopBlock();
    Group PopGroup();
    // Places the group, or as much of it as forms a group that can be placed: on return G ends with the last
    // block placed.
    bool PlaceGroup(Group& G);
    FitAnswer Fit(Group& G, bool Forced);
    void Queue(const Group& G);
    void PlaceQueued();
    void PlaceBlock(HVFO_ContentArea& BlockArea, HVFO_Block* Block, double Width);
    void PlaceCutOff(HVFO_Block* Block);
    bool MoveOn(int Kind, const TOCNameInfoType& Names);
    void RecordPageIds(const Group& G);
    // A block placed whole is released when the options ask for it and it is the stream's own.
    void Release(HVFO_Block* Block);

    HVFO_DistributionContext* Context;
    HVFO_BlockStream Stream;
    Options DistributionOptions;
    HVFO_ContentArea* CurrentArea = nullptr;
    double AreaWidth = 0;
    double RemainingHeight = 0;
    // The current area holds a block cut off at its edge: nothing more goes into it.
    bool AreaIsFull = false;
    HVFO_Block* Remainder = nullptr;
    // The parts made by splits and divisions; their render objects outlive them in the areas.
    std::vector<std::unique_ptr<HVFO_Block>> NewBlocks;
    std::unordered_set<const HVFO_Block*> MadeParts;
    // A block cut off at the area's edge, released once the break after it is known.
    HVFO_Block* CutOffBlock = nullptr;
    std::vector<HVFO_Block*> Pending;
    // The blocks still to place, the next one last.
    std::vector<HVFO_Block*> Stack;
};

void Distributer::EnterArea(HVFO_ContentArea* Area)
{
    CurrentArea = Area;
    AreaWidth = Area->GetFreeWidth();
    RemainingHeight = Area->GetFreeHeight();
    AreaIsFull = false;
}

bool Distributer::Run()
{
    for (int i = Stream.GetNumBlocks() - 1; i >= 0; --i)
        Stack.push_back(Stream.GetBlock(i));
    if (DistributionOptions.GetIncludeFirstSpaceBefore() and not Stack.empty())
        CurrentArea->CutTop(SpaceBefore(Stack.back()));

    for (;;)
    {
        if (CutOffBlock)
            Release(std::exchange(CutOffBlock, nullptr));
        if (Stack.empty())
        {
            PlaceQueued();
            return true;
        }
        Group G = PopGroup();
        if (not PlaceGroup(G))
            return false;
        if (Stack.empty() or not Context->IsPaginated())
            continue;
        int Kind = -1;
        switch (HVFO_CombineBlockBreaks(G.back()->GetStyle().BlockBreakAfter, Stack.back()->GetStyle().BlockBreakBefore))
        {
        case bbColumn: Kind = mkColumn; break;
        case bbPage: Kind = mkPage; break;
        case bbEvenPage: Kind = mkEvenPage; break;
        case bbOddPage: Kind = mkOddPage; break;
        default: break;
        }
        // A new page shows the names of what starts on it.
        if (Kind >= 0 and not MoveOn(Kind, Stack.back()->GetTOCNames()))
            return false;
    }
}

double Distributer::BlockWidth(HVFO_Block* Block, double AvailableWidth)
{
    return Block->GetWrappedWidth(AvailableWidth, DistributionOptions.GetWrapWidth());
}

HVFO_Block* Distributer::PopBlock()
{
    HVFO_Block* Block = Stack.back();
    Stack.pop_back();
    if (not DistributionOptions.GetDivideWideBlocks())
        return Block;
    const auto& Style = Block->GetStyle();
    std::vector<std::unique_ptr<HVFO_Block>> Parts;
    if (not Block->DivideToWidth(AreaWidth - Style.BlockLeftIndent - Style.BlockRightIndent, Parts))
        return Block;
    for (auto Part = Parts.rbegin(); Part != Parts.rend(); ++Part)
        Stack.push_back(Part->get());
    for (auto& Part : Parts)
    {
        MadeParts.insert(Part.get());
        NewBlocks.push_back(std::move(Part));
    }
    Block = Stack.back();
    Stack.pop_back();
    return Block;
}

Distributer::Group Distributer::PopGroup()
{
    Group G;
    G.push_back(PopBlock());
    while (not Stack.empty() and
           HVFO_CombineBlockBreaks(G.back()->GetStyle().BlockBreakAfter, Stack.back()->GetStyle().BlockBreakBefore) ==
               bbNever)
        G.push_back(PopBlock());
    HVAssertText(not G.empty(), "UnbrokenBlockGroupSize > 0");
    return G;
}

bool Distributer::PlaceGroup(Group& G)
{
    bool PageIdsRecorded = false;
    for (;;)
    {
        const bool AreaEmpty = Pending.empty() and not AreaIsFull;
        const Group Original = G;
        FitAnswer Answer = AreaIsFull ? faDoesNotFit : Fit(G, false);
        if (Answer == faDoesNotFit and AreaEmpty)
        {
            // Taller than an empty area and not to be split by the rules. A group gives up its bond, then its one
            // block splits keeping a single line or row on each side, and what cannot split at all is cut off.
            if (G.size() > 1)
            {
                Stack.push_back(G.back());
                G.pop_back();
                continue;
            }
            Answer = Fit(G, true);
            if (Answer == faDoesNotFit)
            {
                if (not PageIdsRecorded)
                    RecordPageIds(G);
                PlaceCutOff(G.front());
                return true;
            }
        }
        if (Answer != faDoesNotFit and not PageIdsRecorded)
        {
            // A block split on this attempt records the page of its first part.
            RecordPageIds(Original);
            PageIdsRecorded = true;
        }
        if (Answer == faQueued)
            return true;
        if (Answer == faDoesNotFit)
        {
            if (not MoveOn(mkOutOfSpace, TOCNameInfoType()))
                return false;
            continue;
        }
        G = Group{Remainder};
        Remainder = nullptr;
    }
}

FitAnswer Distributer::Fit(Group& G, bool Forced)
{
    double R = RemainingHeight - (Pending.empty() ? 0 : SpaceBefore(G.front()));
    const size_t N = G.size();
    double LastHeight = 0;
    for (size_t i = 0; i < N; ++i)
    {
        LastHeight = G[i]->GetHeightRange(BlockWidth(G[i], AreaWidth)).Min;
        R -= LastHeight;
        if (i + 1 < N)
        {
            R -= SpaceAfter(G[i]) + SpaceBefore(G[i + 1]);
            // Only the last block of a group may split.
            if (R < 0)
                return faDoesNotFit;
        }
    }
    if (R >= -1e-6)
    {
        Queue(G);
        return faQueued;
    }
    HVFO_Block* First = nullptr;
    HVFO_Block* Second = nullptr;
    if (not G.back()->TrySplit(BlockWidth(G.back(), AreaWidth), LastHeight + R, First, Second, Forced))
        return faDoesNotFit;
    NewBlocks.emplace_back(First);
    NewBlocks.emplace_back(Second);
    MadeParts.insert(First);
    MadeParts.insert(Second);
    G.back() = First;
    Queue(G);
    Remainder = Second;
    return faSplit;
}

void Distributer::Queue(const Group& G)
{
    for (HVFO_Block* Block : G)
    {
        if (not Pending.empty())
            RemainingHeight -= SpaceBefore(Block);
        Pending.push_back(Block);
        RemainingHeight -= Block->GetHeightRange(BlockWidth(Block, AreaWidth)).Min + SpaceAfter(Block);
    }
}

void Distributer::PlaceBlock(HVFO_ContentArea& BlockArea, HVFO_Block* Block, double Width)
{
    BlockArea.CutRight(BlockArea.GetFreeWidth() - Width);
    BlockArea.CutLeft(Block->GetStyle().BlockLeftIndent);
    BlockArea.CutRight(Block->GetStyle().BlockRightIndent);
    // A block narrower than its area is placed by its justification.
    const double Gap = BlockArea.GetFreeWidth() - (Block->GetWidthRange().Max + 1e-8);
    if (Gap > 0)
        switch (Block->GetStyle().BlockJustification)
        {
        case 0: BlockArea.CutRight(Gap); break;
        case 1:
            BlockArea.CutLeft(Gap / 2);
            BlockArea.CutRight(Gap / 2);
            break;
        case 2: BlockArea.CutLeft(Gap); break;
        default: HVAssertText(false, "false"); break;
        }
    Block->Render(BlockArea);
}

void Distributer::PlaceQueued()
{
    if (not CurrentArea or Pending.empty())
        return;
    HVFO_ContentArea& A = *CurrentArea;
    const double W = A.GetFreeWidth();
    const size_t N = Pending.size();

    std::vector<double> Extra(N, 0.0);
    double Total = 0;
    double TotalFlex = 0;
    for (size_t i = 0; i < N; ++i)
    {
        const HVFO_Range Height = Pending[i]->GetHeightRange(BlockWidth(Pending[i], W));
        Total += Height.Min;
        if (i > 0)
            Total += SpaceBefore(Pending[i]);
        if (i + 1 < N)
            Total += SpaceAfter(Pending[i]);
        Extra[i] = Height.Max - Height.Min;
        TotalFlex += Extra[i];
    }
    HVAssertText(DistributionOptions.GetVerticalAllocation() == Options::VerticalAllocation_Minimize or
                     DistributionOptions.GetVerticalAllocation() == Options::VerticalAllocation_Maximize,
                 "Options.GetVerticalAllocation() == HVFO_DistributeBlockStream_Options::VerticalAllocation_Maximize");
    const double Spare = A.GetFreeHeight() - Total;
    if (DistributionOptions.GetVerticalAllocation() == Options::VerticalAllocation_Maximize and Spare >= 0.00001 and
        TotalFlex >= 0.00001)
    {
        const double Used = std::min(Spare, TotalFlex);
        Total += Used;
        for (double& E : Extra)
            E = Used * E / TotalFlex;
    }
    else
        std::fill(Extra.begin(), Extra.end(), 0.0);

    // Whole millimetres only: a fraction of spare height moves nothing, and half of an odd number rounds down.
    const double S = std::trunc(A.GetFreeHeight() - Total);
    if (S >= 1)
        switch (DistributionOptions.GetVerticalJustification())
        {
        case 0: break;
        case 1: A.CutTop(std::floor(S / 2)); break;
        case 2: A.CutTop(S); break;
        default: HVAssertText(false, "false"); break;
        }

    for (size_t i = 0; i < N; ++i)
    {
        HVFO_Block* Block = Pending[i];
        const double Width = BlockWidth(Block, W);
        HVFO_ContentArea* BlockArea = A.AddTopArea(Extra[i] + Block->GetHeightRange(Width).Min);
        PlaceBlock(*BlockArea, Block, Width);
        A.CutTop(SpaceAfter(Block) + (i + 1 < N ? SpaceBefore(Pending[i + 1]) : 0));
        Release(Block);
    }
    Pending.clear();
}

void Distributer::PlaceCutOff(HVFO_Block* Block)
{
    // The block keeps its whole height from the top of the area down; drawing stops at the area's edge.
    HVFO_ContentArea& A = *CurrentArea;
    const double W = A.GetFreeWidth();
    const double H = A.GetFreeHeight();
    const double Width = BlockWidth(Block, W);
    const double Height = Block->GetHeightRange(Width).Min;
    HVFO_ContentArea* Holder = A.AddTopArea(H);
    Holder->SetFlags(Holder->GetFlags() | HVFO_ContentArea::caClipsContent);
    PlaceBlock(*Holder->AddChildArea(HVRectangleDouble(0, H - Height, W, Height)), Block, Width);
    RemainingHeight = 0;
    AreaIsFull = true;
    // The group ends with it: its break after decides how the flow goes on.
    CutOffBlock = Block;
}

void Distributer::Release(HVFO_Block* Block)
{
    if (DistributionOptions.GetReleasePlacedBlocks() and not MadeParts.count(Block))
        Stream.ReleaseBlock(Block);
}

bool Distributer::MoveOn(int Kind, const TOCNameInfoType& Names)
{
    PlaceQueued();
    HVFO_ContentArea* Next = nullptr;
    switch (Kind)
    {
    case mkOutOfSpace: Next = CurrentArea->GetNextArea(Names, *Context); break;
    case mkColumn: Next = CurrentArea->GetNextColumnArea(Names, *Context); break;
    case mkPage: Next = CurrentArea->GetNextPageArea(Names, *Context); break;
    case mkEvenPage: Next = CurrentArea->GetNextEvenPageArea(Names, *Context); break;
    case mkOddPage: Next = CurrentArea->GetNextOddPageArea(Names, *Context); break;
    default: HVAssertText(false, "false"); break;
    }
    if (not Next)
        return false;
    EnterArea(Next);
    return true;
}

void Distributer::RecordPageIds(const Group& G)
{
    for (const HVFO_Block* Block : G)
        if (Block->GetPageId().IsNotNull())
            Context->RecordPageId(Block->GetPageId(), Context->PageNumberText);
}
} // namespace

bool HVFO_DistributeBlockStream(HVFO_DistributionContext* Context, const HVFO_BlockStream& Stream,
                                HVFO_ContentArea* Area, const HVFO_DistributeBlockStream_Options& DistributionOptions)
{
    Distributer D(Context, Stream, Area, DistributionOptions);
    return D.Run();
}
