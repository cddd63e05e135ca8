// Helpers of the document viewer tests: documents of sections, anchors and links in the formatted-document
// dialect, and a host that lays a viewer out as a window's root would.
#pragma once

#include "lib/framework/HVFOxHVF_DocumentDisplayGlyph.h"

#include "tests/controls/ControlTestSupport.h"
#include "tests/documents/HVFO_LayoutTestSupport.h"

#include <string>

// A table-of-contents section with an id, its name given by its first paragraph, holding Paragraphs paragraphs
// of a few lines each and then Inner (more blocks, sections among them).
inline std::string Section(const std::string& Id, const std::string& Name, int Paragraphs,
                           const std::string& Inner = "")
{
    std::string Text = "<hvfo_blockgroup toc='true' id='" + Id + "'><hvfo_para>" + Name + "</hvfo_para>";
    for (int i = 0; i < Paragraphs; ++i)
        Text += "<hvfo_para>" + Name + " paragraph " + std::to_string(i + 1) +
                " tells of emission streams, their control devices and what the devices cost to run over the "
                "years of a study.</hvfo_para>";
    return Text + Inner + "</hvfo_blockgroup>";
}

// A paragraph with an id and a link to a target.
inline std::string LinkParagraph(const std::string& Id, const std::string& Target, const std::string& Text)
{
    return "<hvfo_para id='" + Id + "'>See <hvfo_flowgroup link_target='" + Target + "'>" + Text +
           "</hvfo_flowgroup> for more.</hvfo_para>";
}

// Hosts a viewer in a laid-out tree of the given size.
class ViewerTest : public ControlTest
{
protected:
    HVPoint2DDouble PerPixel() const { return HVFOxHVF_DocumentDisplayGlyph::GetMillimetresPerPixel(); }
};
