// The report view: a workspace view that shows one report, laid out by the report display glyph. Reports that
// actions write, report files the user opens, topics of the user's guide and the global declarations all come up
// in one of these. The content is fixed when the view is made: a later change of the case leaves it as it is.
#pragma once

#include "workbench/TAMGUI_ViewType.h"

#include "lib/core/HV_String.h"

class TAMGUI_ReportViewType : public TAMGUI_ViewType
{
public:
    // Empty: the kind is never offered in a menu.
    HVString GetMenuText() override;
    TAMGUI_ViewGlyph* CreateViewGlyph(TAMGUI_ViewManagerGlyph* Manager) override;
};

class TAMGUI_ReportViewGlyph : public TAMGUI_ViewGlyph
{
public:
    explicit TAMGUI_ReportViewGlyph(TAMGUI_ViewManagerGlyph* Manager);
    // The text loses its carriage returns and its tabs become four blanks. A non-empty ElementId shows only the
    // element of that id.
    TAMGUI_ReportViewGlyph(TAMGUI_ViewManagerGlyph* Manager, const HVString& aTitle, const HVString& Text,
                           const HVString& aElementId);

    // The report display on the text, laid out once, when the view is initialized.
    Glyph* Cust_CreateClientGlyph() override;
    HVString Cust_GetTitle() override;
    HVString Cust_GetDocumentName() override;

    const HVString& GetReportText() const { return ReportText; }
    const HVString& GetElementId() const { return ElementId; }

private:
    HVString Title;
    HVString ReportText;
    HVString ElementId;
};
