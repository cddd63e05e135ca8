#include "lib/core/HV_TextStreamParser.h"

#include "lib/core/HV_Debug.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_FileName.h"
#include "lib/core/HV_ProgressReportService.h"
#include "lib/core/HV_StringStream.h"
#include "lib/core/HV_StringSubroutines.h"
#include "lib/core/HV_URI.h"
#include "lib/core/HV_Win32.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <deque>
#include <vector>

namespace {

const char DefaultActivity[] = "reading internal data";

// Streams at least this large whose bytes are in memory (a mapped file) are parsed in place instead of copied.
constexpr long InPlaceSizeThreshold = 8000;

// A file read progressively is read in blocks of this many bytes.
constexpr long ProgressiveBlockSize = 16 * 1024;

int Length(const char* StartP, const char* EndP)
{
    return static_cast<int>(EndP - StartP);
}

// Advances Line and Column over the bytes from StartP to EndP: a line feed starts a new line. Whole blocks of a
// file are counted this way, so the line feeds are counted eight bytes at a time and the column is found from
// the last of them.
void CountLinesAndColumns(const char* StartP, const char* EndP, int& Line, int& Column)
{
    constexpr uint64_t Ones = 0x0101010101010101u;
    constexpr uint64_t LowSeven = 0x7F7F7F7F7F7F7F7Fu;
    long NumLineFeeds = 0;
    const char* CharP = StartP;
    for (; EndP - CharP >= 8; CharP += 8)
    {
        uint64_t Word;
        std::memcpy(&Word, CharP, 8);
        const uint64_t Zeroed = Word ^ (Ones * '\n');   // a zero byte where there was a line feed
        const uint64_t Marked = ~(((Zeroed & LowSeven) + LowSeven) | Zeroed | LowSeven);   // its high bit set
        NumLineFeeds += static_cast<long>((Marked >> 7) * Ones >> 56);
    }
    for (; CharP < EndP; ++CharP)
        NumLineFeeds += *CharP == '\n';
    if (NumLineFeeds == 0)
    {
        Column += Length(StartP, EndP);
        return;
    }
    Line += static_cast<int>(NumLineFeeds);
    const char* LastLineFeed = EndP - 1;
    while (*LastLineFeed != '\n')
        --LastLineFeed;
    Column = 1 + Length(LastLineFeed + 1, EndP);
}

void AppendRange(HVString& Text, const char* StartP, const char* EndP)
{
    Text.ReplaceWithoutShrinking(Text.GetLength(), 0, StartP, Length(StartP, EndP));
}

// The characters from Earlier to Later when Earlier's section is found walking back from Later's; false
// otherwise. Both marks are normalised.
bool CountBackwards(const HVAbstractTextStreamParser::MarkType& Later,
                    const HVAbstractTextStreamParser::MarkType& Earlier, int& Count)
{
    Count = Length(Later.SectionP->StartP, Later.CharP);
    for (HVAbstractTextStreamParser::DataSourceSectionType* Section = Later.SectionP->Prev; Section;
         Section = Section->Prev)
    {
        if (Section == Earlier.SectionP)
        {
            Count += Length(Earlier.CharP, Section->EndP);
            return true;
        }
        Count += Length(Section->StartP, Section->EndP);
    }
    return false;
}

} // namespace

// ---- A file read progressively -------------------------------------------------------------------------------

// The file is read in blocks as reading reaches the end of what it has read; each block is linked into the
// logical text as a section of the file's one data source, and freed (for the allocator to reuse) once the owner
// has released the text it holds. The lines and columns of a freed block are counted as it goes.
struct HVAbstractTextStreamParser::ProgressiveFileType
{
    struct BlockType
    {
        std::unique_ptr<char[]> Bytes;
        long Length;
        long FileOffset;

        const char* GetStart() const { return Bytes.get(); }
        const char* GetEnd() const { return Bytes.get() + Length; }
    };

    ProgressiveFileType(HVSeekableStreamSource aStream, long aSize) : Stream(aStream), Size(aSize) {}

    bool HasMore() const { return ReadOffset < Size; }

    const BlockType& ReadBlock()
    {
        const long Count = std::min(ProgressiveBlockSize, Size - ReadOffset);
        Blocks.push_back(BlockType{std::unique_ptr<char[]>(new char[static_cast<size_t>(Count)]), Count, ReadOffset});
        Stream->Read(Blocks.back().Bytes.get(), Count);
        ReadOffset += Count;
        return Blocks.back();
    }

    // The index of the block whose characters CharP points into, or Blocks.size (). Blocks lie anywhere in
    // memory, one may begin where another ends, so only the last one's end counts as its own: the end of what
    // has been read.
    size_t IndexOfBlockHolding(const char* CharP) const
    {
        const auto Address = reinterpret_cast<uintptr_t>(CharP);
        for (size_t i = 0; i < Blocks.size(); ++i)
        {
            const auto Start = reinterpret_cast<uintptr_t>(Blocks[i].GetStart());
            const auto End = reinterpret_cast<uintptr_t>(Blocks[i].GetEnd());
            if (Address >= Start and (Address < End or (Address == End and i + 1 == Blocks.size())))
                return i;
        }
        return Blocks.size();
    }

    // Frees the blocks before the first that holds one of the given characters (all but the last block when
    // there is none), counting their lines and columns.
    void FreeBlocksBefore(const std::vector<const char*>& LiveChars)
    {
        size_t FirstLive = Blocks.size() - 1;
        for (const char* CharP : LiveChars)
            FirstLive = std::min(FirstLive, IndexOfBlockHolding(CharP));
        for (; FirstLive > 0; --FirstLive)
        {
            CountLinesAndColumns(Blocks.front().GetStart(), Blocks.front().GetEnd(), CountedLine, CountedColumn);
            Blocks.pop_front();
        }
    }

    // Counted from the first kept block, whose start has CountedLine and CountedColumn.
    void GetLineAndColumn(const char* CharP, int& Line, int& Column) const
    {
        Line = CountedLine;
        Column = CountedColumn;
        const size_t Holding = IndexOfBlockHolding(CharP);
        HVAssertText(Holding < Blocks.size(), "the mark lies after the released text");
        if (Holding == Blocks.size())
            return;
        for (size_t i = 0; i < Holding; ++i)
            CountLinesAndColumns(Blocks[i].GetStart(), Blocks[i].GetEnd(), Line, Column);
        CountLinesAndColumns(Blocks[Holding].GetStart(), CharP, Line, Column);
    }

    long GetOffset(const char* CharP) const
    {
        const size_t Holding = IndexOfBlockHolding(CharP);
        return Holding < Blocks.size() ? Blocks[Holding].FileOffset + (CharP - Blocks[Holding].GetStart()) : ReadOffset;
    }

    HVSeekableStreamSource Stream;
    long Size;
    long ReadOffset = 0;
    std::deque<BlockType> Blocks;   // those not yet freed, in the file's order
    int CountedLine = 1;
    int CountedColumn = 1;
};

// ---- Marks ---------------------------------------------------------------------------------------------------

void HVAbstractTextStreamParser::MarkType::Normalize()
{
    if (IsNull())
        return;
    while (CharP >= SectionP->EndP and SectionP->Next)
    {
        SectionP = SectionP->Next;
        CharP = SectionP->StartP;
    }
}

bool HVAbstractTextStreamParser::IsAtMark(const MarkType& A, const MarkType& B)
{
    MarkType NormalA = A;
    MarkType NormalB = B;
    NormalA.Normalize();
    NormalB.Normalize();
    return NormalA.SectionP == NormalB.SectionP and NormalA.CharP == NormalB.CharP;
}

void HVAbstractTextStreamParser::MoveForward(MarkType& Mark, int N)
{
    if (N < 0)
    {
        MoveBackward(Mark, -N);
        return;
    }
    DataSourceSectionType* SectionP = Mark.SectionP;
    const char* CharP = Mark.CharP;
    while (Length(CharP, SectionP->EndP) < N)
    {
        N -= Length(CharP, SectionP->EndP);
        SectionP = SectionP->Next;
        HVAssert(SectionP);
        if (not SectionP)
            return;   // the mark stays where it was
        CharP = SectionP->StartP;
    }
    Mark.SectionP = SectionP;
    Mark.CharP = CharP + N;
    if (Mark.CharP == SectionP->EndP)
        Mark.Normalize();
}

void HVAbstractTextStreamParser::MoveBackward(MarkType& Mark, int N)
{
    if (N < 0)
    {
        MoveForward(Mark, -N);
        return;
    }
    DataSourceSectionType* SectionP = Mark.SectionP;
    const char* CharP = Mark.CharP;
    while (Length(SectionP->StartP, CharP) < N)
    {
        N -= Length(SectionP->StartP, CharP);
        SectionP = SectionP->Prev;
        HVAssert(SectionP);
        if (not SectionP)
            return;   // the mark stays where it was
        CharP = SectionP->EndP;
    }
    Mark.SectionP = SectionP;
    Mark.CharP = CharP - N;
}

int HVAbstractTextStreamParser::CountCharactersSince(const MarkType& Later, const MarkType& Earlier)
{
    MarkType NormalLater = Later;
    MarkType NormalEarlier = Earlier;
    NormalLater.Normalize();
    NormalEarlier.Normalize();
    if (NormalLater.SectionP == NormalEarlier.SectionP)
        return Length(NormalEarlier.CharP, NormalLater.CharP);
    int Count = 0;
    if (CountBackwards(NormalLater, NormalEarlier, Count))
        return Count;
    if (CountBackwards(NormalEarlier, NormalLater, Count))
        return -Count;
    // Only a mark in a section that a replacement cut out of the chain can be unreachable both ways.
    HVAssert(false);
    return 0;
}

// ---- Construction --------------------------------------------------------------------------------------------

HVAbstractTextStreamParser::HVAbstractTextStreamParser(const HVString& Text, HVString Activity, int Options)
{
    StartParsing(AddTextDataSource(Text, Activity), Options);
}

HVAbstractTextStreamParser::HVAbstractTextStreamParser(const HVFileName& File, HVString Activity, int Options)
{
    StartParsing((Options & ReadsFilesProgressively) ? AddProgressiveFileDataSource(File, Activity)
                                                     : AddFileDataSource(File, Activity),
                 Options);
}

HVAbstractTextStreamParser::HVAbstractTextStreamParser(const HVAbsoluteURI& URI, HVString Activity, int Options)
{
    StartParsing(AddURIDataSource(URI, Activity), Options);
}

HVAbstractTextStreamParser::~HVAbstractTextStreamParser()
{
    if (ReportsProgress)
        EndProgressTask();
}

void HVAbstractTextStreamParser::StartParsing(DataSourceType* Source, int Options)
{
    // A file read progressively starts with an empty section, after which its first block is linked at once.
    HeadSection = NewSection(Source, Source->StartP, Source->EndP);
    CurrentPosition.SectionP = HeadSection;
    CurrentPosition.CharP = HeadSection->StartP;
    RefreshCache();
    if ((Options & NoProgressTask) == 0)
    {
        ReportsProgress = true;
        BeginProgressTask(Source->Activity, static_cast<int>(GetSourceLength(Source)));
    }
}

HVAbstractTextStreamParser::DataSourceSectionType*
HVAbstractTextStreamParser::NewSection(DataSourceType* Source, const char* StartP, const char* EndP)
{
    return Sections.Add(std::make_unique<DataSourceSectionType>(DataSourceSectionType{Source, StartP, EndP, nullptr, nullptr}));
}

// ---- Data sources --------------------------------------------------------------------------------------------

HVAbstractTextStreamParser::DataSourceType* HVAbstractTextStreamParser::AddOwnedDataSource(const HVString& Activity,
                                                                                            const HVString& KeptText,
                                                                                            const char* StartP,
                                                                                            const char* EndP)
{
    return &DataSources
                .Add(std::make_unique<OwnedDataSourceType>(OwnedDataSourceType{
                    DataSourceType{Activity.IsNull() ? HVString(DefaultActivity) : Activity, StartP, EndP}, KeptText}))
                ->Source;
}

HVAbstractTextStreamParser::DataSourceType* HVAbstractTextStreamParser::AddTextDataSource(const HVString& Text,
                                                                                           HVString Activity)
{
    return AddOwnedDataSource(Activity, Text, Text.GetChars(), Text.GetChars() + Text.GetLength());
}

HVAbstractTextStreamParser::DataSourceType*
HVAbstractTextStreamParser::AddStreamDataSource(HVSeekableStreamSource Source, HVString Activity)
{
    const long Size = Source->GetSize();
    const char* InPlaceData = Size > InPlaceSizeThreshold ? Source->GetDataPointer() : nullptr;
    if (InPlaceData == nullptr)
        return AddTextDataSource(HVReadStreamContents(Source), Activity);

    KeptSources.Append(Source);
    return AddOwnedDataSource(Activity, HVString(), InPlaceData, InPlaceData + Size);
}

HVAbstractTextStreamParser::DataSourceType* HVAbstractTextStreamParser::AddFileDataSource(const HVFileName& File,
                                                                                           HVString Activity)
{
    if (Activity.IsNull())
        Activity = "reading " + File.GetName();
    return AddStreamDataSource(HVCreateFileStreamSource(File, 0), Activity);
}

HVAbstractTextStreamParser::DataSourceType* HVAbstractTextStreamParser::AddProgressiveFileDataSource(const HVFileName& File,
                                                                                                      HVString Activity)
{
    // Only a file too large to be read in place is read progressively; any other, and one whose size cannot be
    // told, is opened as every file is, and fails as every file does.
    if (Activity.IsNull())
        Activity = "reading " + File.GetName();
    WIN32_FILE_ATTRIBUTE_DATA Attributes;
    if (not GetFileAttributesExA(File.GetName().GetChars(), GetFileExInfoStandard, &Attributes) or
        Attributes.nFileSizeHigh != 0 or Attributes.nFileSizeLow <= static_cast<DWORD>(InPlaceSizeThreshold) or
        Attributes.nFileSizeLow > static_cast<DWORD>(LONG_MAX))
        return AddStreamDataSource(HVCreateFileStreamSource(File, 0), Activity);
    ProgressiveFile = std::make_unique<ProgressiveFileType>(HVCreateFileStreamSource(File, HVFileSourceNotMapped),
                                                            static_cast<long>(Attributes.nFileSizeLow));
    // Its bytes are in the blocks: the source itself holds none, at a place that is no block's.
    static const char NoBytes = 0;
    ProgressiveSource = AddOwnedDataSource(Activity, HVString(), &NoBytes, &NoBytes);
    return ProgressiveSource;
}

long HVAbstractTextStreamParser::GetSourceLength(const DataSourceType* Source) const
{
    if (ProgressiveSource and Source == ProgressiveSource)
        return ProgressiveFile->Size;
    return Source->EndP - Source->StartP;
}

HVAbstractTextStreamParser::DataSourceType* HVAbstractTextStreamParser::AddURIDataSource(const HVAbsoluteURI& URI,
                                                                                          HVString Activity)
{
    if (Activity.IsNull())
        Activity = "reading " + URI.GetText(false);
    return AddStreamDataSource(HVOpenURI(URI), Activity);
}

// ---- The current position ------------------------------------------------------------------------------------

void HVAbstractTextStreamParser::MoveToMark(const MarkType& Mark)
{
    HVAssert(not Mark.IsNull());
    if (Mark.IsNull())
        return;
    CurrentPosition = Mark;
    CurrentPosition.Normalize();
    RefreshCache();
}

void HVAbstractTextStreamParser::AdvanceToNextSection()
{
    if (CurrentPosition.CharP == CachedEndP)
        ThrowUnexpectedEndOfFile();
    ++CurrentPosition.CharP;
    if (CurrentPosition.CharP == CurrentPosition.SectionP->EndP)
    {
        CurrentPosition.Normalize();
        RefreshCache();
    }
}

void HVAbstractTextStreamParser::RefreshCache()
{
    // At the end of the logical text, a file read progressively goes on with its next block.
    while (ProgressiveFile and CurrentPosition.CharP == CurrentPosition.SectionP->EndP and
           not CurrentPosition.SectionP->Next and ProgressiveFile->HasMore())
    {
        const ProgressiveFileType::BlockType& Block = ProgressiveFile->ReadBlock();
        DataSourceSectionType* Last = CurrentPosition.SectionP;
        DataSourceSectionType* Next = NewSection(ProgressiveSource, Block.GetStart(),
                                                 Block.GetEnd());
        Last->Next = Next;
        Next->Prev = Last;
        NumProgressiveBlocks = static_cast<int>(ProgressiveFile->Blocks.size());
        CurrentPosition.Normalize();
    }
    const DataSourceSectionType* Section = CurrentPosition.SectionP;
    CachedEndP = Section->EndP;
    CachedLastCharP = Section->EndP > Section->StartP ? Section->EndP - 1 : Section->StartP;
    if (Section->Source != CachedSource)
    {
        CachedSource = Section->Source;
        if (ReportsProgress)
            SetProgressTotal(static_cast<int>(GetSourceLength(CachedSource)));
    }
}

char HVAbstractTextStreamParser::CurrentCharAtEnd() const
{
    // The end position holds no character: a mapped file has nothing readable after its last byte.
    HVAssert(not IsAtEnd());
    return '\0';
}

// ---- Text ----------------------------------------------------------------------------------------------------

HVString HVAbstractTextStreamParser::GetText(const MarkType& StartMark, const MarkType& EndMark)
{
    UpdateProgress();
    if (StartMark.SectionP == EndMark.SectionP)
    {
        const int ElementLength = Length(StartMark.CharP, EndMark.CharP);
        HVAssert(ElementLength >= 0);
        return ElementLength > 0 ? HVString(StartMark.CharP, ElementLength) : HVString();
    }
    HVString Text;
    AppendRange(Text, StartMark.CharP, StartMark.SectionP->EndP);
    for (const DataSourceSectionType* Section = StartMark.SectionP->Next; Section != EndMark.SectionP;
         Section = Section->Next)
    {
        HVAssertText(Section != nullptr, "StartMark.SectionP");
        if (Section == nullptr)
            return Text;
        AppendRange(Text, Section->StartP, Section->EndP);
    }
    AppendRange(Text, EndMark.SectionP->StartP, EndMark.CharP);
    return Text;
}

int HVAbstractTextStreamParser::ReplaceText(const MarkType& StartMark, const MarkType& EndMark, const HVString& Text,
                                            HVString Activity, int ContinueAt)
{
    DataSourceType* NewSource = AddTextDataSource(Text, Activity);
    MarkType Start = StartMark;
    MarkType End = EndMark;
    Start.Normalize();
    End.Normalize();
    DataSourceSectionType* P = Start.SectionP;
    DataSourceSectionType* Q = End.SectionP;
    HVAssert(P != Q or Start.CharP <= End.CharP);

    // R holds the new text; S the rest of Q from the end mark on (a new section when the range lies within one).
    DataSourceSectionType* R = NewSection(NewSource, NewSource->StartP, NewSource->EndP);
    DataSourceSectionType* S = P == Q ? NewSection(Q->Source, End.CharP, Q->EndP) : Q;
    const char* QFormerEndP = Q->EndP;
    DataSourceSectionType* QFormerNext = Q->Next;

    R->Prev = P;
    R->Next = S;
    S->Prev = R;
    S->Next = QFormerNext;
    if (QFormerNext)
        QFormerNext->Prev = S;
    P->Next = R;
    P->EndP = Start.CharP;
    S->StartP = End.CharP;
    S->EndP = QFormerEndP;

    if (ContinueAt == caStartOfNewText)
        CurrentPosition = MarkType{R, R->StartP};
    else if (ContinueAt == caAfterNewText)
        CurrentPosition = MarkType{S, S->StartP};
    if (CurrentPosition.CharP >= CurrentPosition.SectionP->EndP)
        CurrentPosition.Normalize();
    RefreshCache();
    return Text.GetLength();
}

void HVAbstractTextStreamParser::DeleteText(const MarkType& StartMark, const MarkType& EndMark)
{
    if (IsAtMark(StartMark, EndMark))
        return;
    ReplaceText(StartMark, EndMark, HVString(), HVString(), caAfterNewText);
}

void HVAbstractTextStreamParser::ReleaseTextBeforeNow(const MarkType& Mark)
{
    MarkType Kept = Mark;
    Kept.Normalize();

    // What stays: the chain from the mark's section on, and the sources and blocks its sections read.
    std::vector<const DataSourceSectionType*> LiveSections;
    std::vector<const DataSourceType*> LiveSources{&DataSources[0]->Source};   // the first source names the parse
    std::vector<const char*> LiveProgressiveChars;
    for (const DataSourceSectionType* Section = Kept.SectionP; Section; Section = Section->Next)
    {
        LiveSections.push_back(Section);
        LiveSources.push_back(Section->Source);
        if (ProgressiveSource and Section->Source == ProgressiveSource)
            LiveProgressiveChars.push_back(Section == Kept.SectionP ? Kept.CharP : Section->StartP);
    }
    std::sort(LiveSections.begin(), LiveSections.end());
    std::sort(LiveSources.begin(), LiveSources.end());

    Kept.SectionP->Prev = nullptr;
    HeadSection = Kept.SectionP;
    Sections.DeleteIf([&](const DataSourceSectionType* Section) {
        return not std::binary_search(LiveSections.begin(), LiveSections.end(), Section);
    });
    DataSources.DeleteIf([&](const OwnedDataSourceType* Owned) {
        return not std::binary_search(LiveSources.begin(), LiveSources.end(), &Owned->Source);
    });
    if (ProgressiveFile)
    {
        ProgressiveFile->FreeBlocksBefore(LiveProgressiveChars);
        NumProgressiveBlocks = static_cast<int>(ProgressiveFile->Blocks.size());
        NextReleaseBlockCount = NumProgressiveBlocks + ReleaseBlockInterval;
    }
    NextReleaseSectionCount = Sections.GetCount() + ReleaseSectionInterval;
}

// ---- Location and errors -------------------------------------------------------------------------------------

void HVAbstractTextStreamParser::GetLineAndColumn(const MarkType& TargetMark, int& Line, int& Column) const
{
    Line = 1;
    Column = 1;
    HVAssert(not TargetMark.IsNull());
    if (TargetMark.IsNull())
        return;
    MarkType Target = TargetMark;
    Target.Normalize();
    if (ProgressiveSource and Target.SectionP->Source == ProgressiveSource)
        ProgressiveFile->GetLineAndColumn(Target.CharP, Line, Column);
    else
        CountLinesAndColumns(Target.SectionP->Source->StartP, Target.CharP, Line, Column);
}

void HVAbstractTextStreamParser::ThrowError(const HVString& Message) const
{
    ThrowErrorAt(Message, ErrorMark);
}

void HVAbstractTextStreamParser::ThrowErrorAt(const HVString& Message, MarkType Where) const
{
    if (Where.IsNull())
        Where = CurrentPosition;
    Where.Normalize();
    int Line;
    int Column;
    GetLineAndColumn(Where, Line, Column);
    const HVString& Activity = Where.SectionP->Source->Activity;

    HVStringStream Text;
    Text << Message << "\n" << "\n" << "This error occurred at line " << Line;
    if (Column > 0)
        Text << " and column " << Column;
    Text << " while " << Activity << ".";
    if (ContextText.IsNotNull())
        Text << "\n" << ContextText << "\n";
    throw HVException("Error " + Activity, static_cast<const HVString&>(Text));
}

void HVAbstractTextStreamParser::ThrowUnexpectedEndOfFile() const
{
    ThrowErrorAt("Unexpected end of file", CurrentPosition);
}

void HVAbstractTextStreamParser::UpdateProgress()
{
    if (not ReportsProgress)
        return;
    if (ProgressiveSource and CachedSource == ProgressiveSource)
        SetProgressDone(static_cast<int>(ProgressiveFile->GetOffset(CurrentPosition.CharP)));
    else
        SetProgressDone(Length(CachedSource->StartP, CurrentPosition.CharP));
}

// ---- Progress reporting ------------------------------------------------------------------------------------------

void HVAbstractTextStreamParser::BeginProgressTask(const HVString& Activity, int Total)
{
    ProgressTask = new HV_ProgressReportService_Task(HVCapitalize(Activity, false), Total);
}

void HVAbstractTextStreamParser::SetProgressTotal(int Total)
{
    ProgressTask->SetTotal(Total);
}

void HVAbstractTextStreamParser::SetProgressDone(int Done)
{
    ProgressTask->SetDone(Done);
}

void HVAbstractTextStreamParser::EndProgressTask()
{
    delete ProgressTask;
    ProgressTask = nullptr;
}
