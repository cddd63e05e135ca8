// The built-ins that build a report: BeginReport and EndReport around the write statements whose output becomes
// the report, and the setters of its title, file name and format options. Each hands its work to the program
// report output.
#pragma once

#include "language/runtime/TAM_HostNodes.h"

class BeginReportEXENode : public EXENode
{
public:
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;
    void Execute() override;
};

class EndReportEXENode : public EXENode
{
public:
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;
    void Execute() override;
};

struct TAMReportTitleSetting
{
    static constexpr const char* DumpText = "Set Report Title";
    static void Apply(const HVString& Text);
};
struct TAMReportFileNameSetting
{
    static constexpr const char* DumpText = "Set Report File Name";
    static void Apply(const HVString& Text);
};
// Format keywords for the language's output formatter; they outlast the report.
struct TAMReportFormatOptionsSetting
{
    static constexpr const char* DumpText = "Set Report Format Options";
    static void Apply(const HVString& Text);
};

using SetReportTitleEXENode = TAMTextArgumentEXENode<TAMReportTitleSetting>;
using SetReportFileNameEXENode = TAMTextArgumentEXENode<TAMReportFileNameSetting>;
using SetReportFormatOptionsEXENode = TAMTextArgumentEXENode<TAMReportFormatOptionsSetting>;
