/*
 * Keeps the running numbers of a report and turns them, with the section and caption types, into
 * the labels the report shows. Entering a section advances the number at its level and clears the
 * one below; the text methods read the numbers of the current nesting, so a section has to be
 * entered before its number is asked for. Only counting a caption both advances a counter and
 * builds a text.
 */
#include "lib/documents/HVRPT_StandardOptions.h"

#include "lib/core/HV_NameGenerators.h"
#include "lib/documents/HVRPT_RuleSupport.h"

namespace {

constexpr int ReferenceTextBuckets = 751;

const char* const ChapterTypeNames[] = {"Chapter", "Appendix"};
const char* const CaptionTypeNames[HVRPT_NumCaptionTypes] = {"Table", "Figure", "List", "Equation", "Listing"};
const char* const CaptionTypeValues[HVRPT_NumCaptionTypes] = {"table", "figure", "list", "equation", "listing"};

HVString DecimalText(long Number)
{
    // The name sequence is indexed from 0, so the number 3 is looked up at index 2.
    return HVNumberSequenceNames.GetName(static_cast<int>(Number - 1));
}

} // namespace

long HVRPT_ReadChapterType(const HVXML_Node& Section)
{
    const HVString Type = HVRPT_GetAttribute(Section, "type");
    if (Type.IsNull() or Type == "default")
        return ctChapter;
    if (Type == "appendix")
        return ctAppendix;
    HVRPT_WarnOfUnexpectedValue(Section, "type", Type, "default");
    return ctChapter;
}

const char* HVRPT_GetChapterTypeName(long ChapterType)
{
    return ChapterTypeNames[ChapterType == ctAppendix ? ctAppendix : ctChapter];
}

long HVRPT_ReadCaptionType(const HVXML_Node& Caption)
{
    const HVString Type = HVRPT_GetAttribute(Caption, "type");
    for (long i = 0; i < HVRPT_NumCaptionTypes; ++i)
        if (Type == CaptionTypeValues[i])
            return i;
    HVRPT_WarnOfUnexpectedValue(Caption, "type", Type, CaptionTypeValues[captTable]);
    return captTable;
}

const char* HVRPT_GetCaptionTypeName(long CaptionType)
{
    return CaptionTypeNames[CaptionType >= 0 and CaptionType < HVRPT_NumCaptionTypes ? CaptionType : captTable];
}

HVRPT_StandardOptions::HVRPT_StandardOptions()
    : SectionNumbers(1),
      CaptionCounters(HVRPT_NumCaptionTypes, 0),
      CaptionCountersOutsideChapters(HVRPT_NumCaptionTypes, 0),
      ReferenceTexts(ReferenceTextBuckets)
{
}

void HVRPT_StandardOptions::EnterDocumentSection()
{
    NestingLevel = 0;
    ++SectionNumbers[0];
    SectionNumbers[1] = 0;
}

void HVRPT_StandardOptions::EnterChapter(long aChapterType)
{
    NestingLevel = 1;
    // ChapterType still holds the previous chapter's type here, so it must not be overwritten
    // before this test. Chapter, chapter, appendix, chapter get 1, 2, A, 1.
    if (aChapterType == ChapterType)
        ++SectionNumbers[1];
    else
        SectionNumbers[1] = 1;
    SectionNumbers[2] = 0;
    ChapterType = aChapterType;
    // The counters for captions outside chapters are left alone, since they run through the whole
    // document.
    for (long i = 0; i < HVRPT_NumCaptionTypes; ++i)
        CaptionCounters[i] = 0;
}

void HVRPT_StandardOptions::EnterSection(long Level)
{
    HVAssert(Level >= 2);
    NestingLevel = Level;
    ++SectionNumbers[Level];
    // Clearing one level is enough when levels are entered one at a time: after 3.2.1, entering
    // 3.3 clears level 3, so its first subsection becomes 3.3.1.
    SectionNumbers[Level + 1] = 0;
}

void HVRPT_StandardOptions::LeaveSection()
{
    // The number of the section being left stays, so that its next sibling continues from it.
    --NestingLevel;
}

HVString HVRPT_StandardOptions::GetChapterNumberText() const
{
    HVAssertText(NestingLevel >= 1, "NestingLevel >= 1");
    const long Number = SectionNumbers[1];
    if (ChapterType == ctAppendix)
        return HVUpperCaseLetterSequenceNames.GetName(static_cast<int>(Number - 1));
    return DecimalText(Number);
}

HVString HVRPT_StandardOptions::GetSectionNumberText() const
{
    HVString Text = GetChapterNumberText();
    // In a chapter itself the loop does not run, and the text is the chapter number alone.
    for (long Level = 2; Level <= NestingLevel; ++Level)
        Text += "." + DecimalText(SectionNumbers[Level]);
    return Text;
}

HVString HVRPT_StandardOptions::CountCaption(long CaptionType)
{
    const HVString TypeName = HVRPT_GetCaptionTypeName(CaptionType);
    // Tested first because GetChapterNumberText asserts that a chapter has been entered.
    if (NestingLevel < 1)
        return TypeName + " " + DecimalText(++CaptionCountersOutsideChapters[CaptionType]);
    return TypeName + " " + GetChapterNumberText() + "." + DecimalText(++CaptionCounters[CaptionType]);
}

void HVRPT_StandardOptions::SetReferenceText(const HVString& Id, const HVString& Markup)
{
    ReferenceTexts.InsertOrReplace(Id, Markup);
}

bool HVRPT_StandardOptions::LookupReferenceText(const HVString& Id, HVString& Markup) const
{
    return ReferenceTexts.Lookup(Id, Markup);
}
