/*
 * Prepares a report's text once, in the constructor, and passes title, text and element id to the
 * display glyph when the client is asked for; the case is not read here.
 */
#include "workbench/TAMGUI_ReportView.h"

#include "workbench/TAMRPT_ReportDisplayGlyph.h"

#include "lib/core/HV_StringSubroutines.h"

namespace {

constexpr int TabWidth = 4;

} // namespace

HVString TAMGUI_ReportViewType::GetMenuText()
{
    return HVString();
}

TAMGUI_ViewGlyph* TAMGUI_ReportViewType::CreateViewGlyph(TAMGUI_ViewManagerGlyph* Manager)
{
    // Made through its type, the view starts with an empty title, text and element id.
    return new TAMGUI_ReportViewGlyph(Manager);
}

TAMGUI_ReportViewGlyph::TAMGUI_ReportViewGlyph(TAMGUI_ViewManagerGlyph* Manager) : TAMGUI_ViewGlyph(Manager)
{
}

// Cleaning the text here gives GetReportText and the display glyph the same form.
TAMGUI_ReportViewGlyph::TAMGUI_ReportViewGlyph(TAMGUI_ViewManagerGlyph* Manager, const HVString& aTitle,
                                               const HVString& Text, const HVString& aElementId)
    : TAMGUI_ViewGlyph(Manager), Title(aTitle), ReportText(HVExpandTabs(HVRemoveCarriageReturns(Text), TabWidth)),
      ElementId(aElementId)
{
}

Glyph* TAMGUI_ReportViewGlyph::Cust_CreateClientGlyph()
{
    return new TAMRPT_ReportDisplayGlyph(Title, ReportText, ElementId);
}

HVString TAMGUI_ReportViewGlyph::Cust_GetTitle()
{
    return Title;
}

HVString TAMGUI_ReportViewGlyph::Cust_GetDocumentName()
{
    return "XXX Document Name XXX";
}
