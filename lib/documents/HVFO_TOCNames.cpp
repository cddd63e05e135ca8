/*
 * Finds the names of a table-of-contents section and decides which elements count as such
 * sections. Names come from attributes first, then from the section's first paragraph, then from a
 * fixed text.
 */
#include "lib/documents/HVFO_TOCNames.h"

#include "lib/xml/HVXML_Node.h"
#include "lib/xml/HVXML_NodeSequence.h"

#include <string>

namespace
{
bool IsWhitespace(char Ch)
{
    return Ch == ' ' or Ch == '\t' or Ch == '\r' or Ch == '\n';
}

// The text of the first "hvfo_para" child element, each text node after a space.
HVString TextOfFirstParagraph(const HVXML_Node& Element)
{
    const HVXML_Node* Paragraph = Element.FindChildElement("hvfo_para");
    if (not Paragraph)
        return HVString();
    const HVXML_NodeSequence Texts = Paragraph->SelectDescendants(nkText, "*");
    std::string Joined;
    for (long i = 0; i < Texts.GetNumNodes(); ++i)
    {
        // The space keeps the words of neighbouring text nodes apart; the surplus spaces it brings
        // are removed by HVFO_NormalizeWhitespace in the caller.
        Joined += ' ';
        Joined += Texts[i]->GetValue().GetChars();
    }
    return HVString(Joined.c_str());
}
} // namespace

HVString HVFO_NormalizeWhitespace(const HVString& Text)
{
    const char* Chars = Text.GetChars();
    const int Length = Text.GetLength();
    std::string Result;
    bool PendingSpace = false;
    for (int i = 0; i < Length; ++i)
    {
        if (IsWhitespace(Chars[i]))
        {
            // A space is only noted here and written before the next visible character, so
            // trailing whitespace never reaches the result, and leading whitespace notes nothing
            // while Result is empty. Two spaces, "Fuel", a tab, a space, "Tank" and a line feed
            // give "Fuel Tank".
            PendingSpace = not Result.empty();
            continue;
        }
        if (PendingSpace)
            Result += ' ';
        PendingSpace = false;
        Result += Chars[i];
    }
    return HVString(Result.c_str());
}

TOCNameInfoType HVFO_GetTOCNameInfo(const HVXML_Node& Element)
{
    TOCNameInfoType Names;
    Names.TocName = Element.GetAttributeValue("tocname", HVString());
    Names.SectionName = Element.GetAttributeValue("sectionname", HVString());
    Names.SectionTypeName = Element.GetAttributeValue("sectiontypename", HVString());
    Names.SectionNumber = Element.GetAttributeValue("sectionnumber", HVString());
    if (Names.SectionName.IsNull())
        Names.SectionName = HVFO_NormalizeWhitespace(TextOfFirstParagraph(Element));
    if (Names.SectionName.IsNull())
        Names.SectionName = "Unnamed Section";
    // Comes after the section name's fallbacks, so that an empty toc name also receives the
    // paragraph text or "Unnamed Section".
    if (Names.TocName.IsNull())
        Names.TocName = Names.SectionName;
    return Names;
}

bool HVFO_ReadsTOC(const HVXML_Node& Element)
{
    return Element.GetAttributeValueAsBool("toc", false);
}

bool HVFO_IsTOCSection(const HVXML_Node& Element)
{
    return Element.GetKind() == nkElement and Element.GetName() == "hvfo_blockgroup" and HVFO_ReadsTOC(Element);
}

bool HVFO_IsOutermostTOCSection(const HVXML_Node& Element)
{
    if (not HVFO_ReadsTOC(Element))
        return false;
    // An ancestor of any element name disqualifies, not only a block group. With "toc" true on a
    // chapter and on a section inside it, the chapter passes and the section does not.
    for (const HVXML_Node* Ancestor = Element.GetParent(); Ancestor; Ancestor = Ancestor->GetParent())
        if (Ancestor->GetKind() == nkElement and HVFO_ReadsTOC(*Ancestor))
            return false;
    return true;
}
