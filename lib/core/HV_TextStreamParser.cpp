#include "lib/core/HV_TextStreamParser.h"

#include "lib/core/HV_Debug.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_FileName.h"
#include "lib/core/HV_ProgressReportService.h"
#include "lib/core/HV_StringStream.h"
#include "lib/core/HV_StringSubroutines.h"
#include "lib/core/HV_URI.h"

namespace {

const char DefaultActivity[] = "reading internal data";

// Streams at least this large whose bytes are in memory (a mapped file) are parsed in place instead of copied.
constexpr long InPlaceSizeThreshold = 8000;

int Length(const char* StartP, const char* EndP)
{
    return static_cast<int>(EndP - StartP);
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
    StartParsing(AddFileDataSource(File, Activity), Options);
}

HVAbstractTextStreamParser::HVAbstractTextStreamParser(const HVAbsoluteURI& URI, HVString Activity, int Options)
{
    StartParsing(AddURIDataSource(URI, Activity), Options);
}

HVAbstractTextStreamParser::~HVAbstractTextStreamParser()
{
    if (ReportsProgress)
        EndProgressTask();
    for (int i = 0; i < NumDataSources; ++i)
        delete DataSources[i];
    for (int i = 0; i < NumSections; ++i)
        delete Sections[i];
}

void HVAbstractTextStreamParser::StartParsing(DataSourceType* Source, int Options)
{
    HeadSection = NewSection(Source, Source->StartP, Source->EndP);
    CurrentPosition.SectionP = HeadSection;
    CurrentPosition.CharP = HeadSection->StartP;
    RefreshCache();
    if ((Options & NoProgressTask) == 0)
    {
        ReportsProgress = true;
        BeginProgressTask(Source->Activity, Length(Source->StartP, Source->EndP));
    }
}

HVAbstractTextStreamParser::DataSourceSectionType*
HVAbstractTextStreamParser::NewSection(DataSourceType* Source, const char* StartP, const char* EndP)
{
    Sections[NumSections] = nullptr;   // grows the array first, so that nothing leaks when growing fails
    DataSourceSectionType* Section = new DataSourceSectionType{Source, StartP, EndP, nullptr, nullptr};
    Sections[NumSections++] = Section;
    return Section;
}

// ---- Data sources --------------------------------------------------------------------------------------------

HVAbstractTextStreamParser::DataSourceType* HVAbstractTextStreamParser::AddTextDataSource(const HVString& Text,
                                                                                           HVString Activity)
{
    const HVString& KeptText = KeptTexts.Append(Text)->Data;
    DataSources[NumDataSources] = nullptr;
    DataSourceType* Source = new DataSourceType{Activity.IsNull() ? HVString(DefaultActivity) : Activity,
                                                KeptText.GetChars(), KeptText.GetChars() + KeptText.GetLength()};
    DataSources[NumDataSources++] = Source;
    return Source;
}

HVAbstractTextStreamParser::DataSourceType*
HVAbstractTextStreamParser::AddStreamDataSource(HVSeekableStreamSource Source, HVString Activity)
{
    const long Size = Source->GetSize();
    const char* InPlaceData = Size > InPlaceSizeThreshold ? Source->GetDataPointer() : nullptr;
    if (InPlaceData == nullptr)
        return AddTextDataSource(HVReadStreamContents(Source), Activity);

    KeptSources.Append(Source);
    DataSources[NumDataSources] = nullptr;
    DataSourceType* NewSource =
        new DataSourceType{Activity.IsNull() ? HVString(DefaultActivity) : Activity, InPlaceData, InPlaceData + Size};
    DataSources[NumDataSources++] = NewSource;
    return NewSource;
}

HVAbstractTextStreamParser::DataSourceType* HVAbstractTextStreamParser::AddFileDataSource(const HVFileName& File,
                                                                                           HVString Activity)
{
    if (Activity.IsNull())
        Activity = "reading " + File.GetName();
    return AddStreamDataSource(HVCreateFileStreamSource(File, 0), Activity);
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
    const DataSourceSectionType* Section = CurrentPosition.SectionP;
    CachedEndP = Section->EndP;
    CachedLastCharP = Section->EndP > Section->StartP ? Section->EndP - 1 : Section->StartP;
    if (Section->Source != CachedSource)
    {
        CachedSource = Section->Source;
        if (ReportsProgress)
            SetProgressTotal(Length(CachedSource->StartP, CachedSource->EndP));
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
    for (const char* CharP = Target.SectionP->Source->StartP; CharP < Target.CharP; ++CharP)
    {
        if (*CharP == '\n')
        {
            ++Line;
            Column = 1;
        }
        else
            ++Column;
    }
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
    if (ReportsProgress)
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
