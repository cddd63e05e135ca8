/*
 * Forwards each report built-in to the one shared report state; a title or file name takes effect
 * only when set after Begin Report, which resets both.
 */
#include "language/runtime/TAM_ReportNodes.h"

#include "language/runtime/TAM_Report.h"

HVTextStreamFormatter& BeginReportEXENode::Dump(HVTextStreamFormatter& F)
{
    return F << "Begin Report";
}

void BeginReportEXENode::Execute()
{
    TAMBeginReport();
}

HVTextStreamFormatter& EndReportEXENode::Dump(HVTextStreamFormatter& F)
{
    return F << "End Report";
}

void EndReportEXENode::Execute()
{
    // Does nothing when no capture is running.
    TAMEndReport();
}

void TAMReportTitleSetting::Apply(const HVString& Text) { TAMSetReportTitle(Text); }
void TAMReportFileNameSetting::Apply(const HVString& Text) { TAMSetReportFileName(Text); }
void TAMReportFormatOptionsSetting::Apply(const HVString& Text) { TAMSetReportFormatOptions(Text); }
