// HVRPT_StandardOptions: the state of one report transformation, pushed on the rule context by the stylesheet's
// start rule: the nesting level of the section being transformed, the running chapter and section numbers, the
// caption counters, the texts that internal references to ids show, and the collected table of contents. It
// also holds the numbering rules: chapters 1, 2, 3 and appendices A, B, ... (numbering restarts whenever the
// sequence switches between the two), sections 3.2.1, captions Table 3.2 counted within their chapter.
#pragma once

#include "lib/core/HV_Array.h"
#include "lib/core/HV_Map.h"
#include "lib/core/HV_StringStream.h"
#include "lib/xml/HVXML_Node.h"
#include "lib/xml/HVXTR_RuleContext.h"

// The kind of a chapter, from its section's "type" attribute.
enum HVRPT_ChapterType : long
{
    ctChapter = 0,   // "default" or no type
    ctAppendix = 1   // "appendix"
};

// The kind of a caption, from its "type" attribute; the index of its counter.
enum HVRPT_CaptionType : long
{
    captTable = 0,
    captFigure = 1,
    captList = 2,
    captEquation = 3,
    captListing = 4,
    HVRPT_NumCaptionTypes = 5
};

// The chapter type of a section. A value outside the dialect's list is warned of and counts as a chapter.
long HVRPT_ReadChapterType(const HVXML_Node& Section);
// "Chapter" or "Appendix".
const char* HVRPT_GetChapterTypeName(long ChapterType);

// The caption type of a caption. A value outside the dialect's list is warned of and counts as a table.
long HVRPT_ReadCaptionType(const HVXML_Node& Caption);
// "Table", "Figure", "List", "Equation" or "Listing".
const char* HVRPT_GetCaptionTypeName(long CaptionType);

class HVRPT_StandardOptions : public HVXTR_RuleContextAdditionalInfo
{
public:
    HVRPT_StandardOptions();
    HVRPT_StandardOptions(const HVRPT_StandardOptions&) = delete;
    HVRPT_StandardOptions& operator=(const HVRPT_StandardOptions&) = delete;

    // ---- Counting sections: each section rule enters before it writes anything and leaves after its end ----

    // Level 0; chapters count from 1 again.
    void EnterDocumentSection();
    // Level 1. The next number of the same type, or 1 when the type differs from the previous chapter's; section
    // numbers and caption counters start again.
    void EnterChapter(long ChapterType);
    // Level 2 and deeper: the next number at that level; deeper levels start again.
    void EnterSection(long Level);
    void LeaveSection();

    // -1 outside every section, 0 in the document section, 1 in a chapter, 2 and more in sections.
    long GetNestingLevel() const { return NestingLevel; }
    long GetChapterType() const { return ChapterType; }

    // "3" or "B"; only inside a chapter (asserts "NestingLevel >= 1").
    HVString GetChapterNumberText() const;
    // The chapter number followed by the number of each section level down to the current one: "3.2.1", "B.1".
    HVString GetSectionNumberText() const;

    // Counts a numbered caption of the type and returns its label: the type name, a blank, the chapter number,
    // "." and the count within the chapter ("Table 3.2"). Outside every chapter there is no chapter number:
    // such captions are counted through the whole document by themselves ("Figure 2").
    HVString CountCaption(long CaptionType);

    // ---- Internal references ----

    // The markup that an internal reference to Id shows; a later text for the same id replaces the earlier one.
    void SetReferenceText(const HVString& Id, const HVString& Markup);
    // False, with Markup unchanged, when no element registered Id.
    bool LookupReferenceText(const HVString& Id, HVString& Markup) const;

    // ---- Table of contents ----

    void AppendContentsText(const HVString& Markup) { ContentsText += Markup; }
    const HVString& GetContentsText() const { return ContentsText; }

private:
    long NestingLevel = -1;
    HVAutosizeArray<long> SectionNumbers;         // element k: the running number at nesting level k
    HVArray<long> CaptionCounters;                // per caption type, within the current chapter
    HVArray<long> CaptionCountersOutsideChapters; // per caption type, for captions outside every chapter
    long ChapterType = ctChapter;
    HVMap<HVString, HVString> ReferenceTexts;
    HVStringStream ContentsText;
};
