// The standard attributes of the formatted-document dialect: every element may carry them to change its
// formatting options (indents, spacing, justification, breaks, fonts, colours, cell margins and borders, link
// targets and ids). A plain name sets the value for the element and everything inside it; the same name with the
// prefix "local_" sets it for the element alone. Also the value syntax of lengths, colours, keywords and numbers,
// and the readers of the size attributes of images, pictures and table cells.
#pragma once

#include "lib/core/HV_PointsAndRectangles.h"
#include "lib/core/HV_String.h"
#include "lib/gdi/HVR_Color.h"

#include <cstdint>

class HVXML_Node;
class HVFO_FormattingOptionsFactory;

// The size bound that "max" stands for: no limit.
constexpr double HVFO_UnboundedSize = 9900000000.0;
// The longest length, in millimetres, that a document may give an indent, a space, a margin, a border or a size:
// ten metres, beyond any page. Longer ones are laid out as this, with a warning, so that no sum of lengths
// overflows and no position of the layout is lost.
constexpr double HVFO_LongestLength = 10000;
// The font sizes, in points, that a document may ask for.
constexpr double HVFO_SmallestFontPoints = 1;
constexpr double HVFO_LargestFontPoints = 1000;

// The size range of an image or picture, in millimetres.
struct HVFO_BoxSize
{
    HVPoint2DDouble MinSize;
    HVPoint2DDouble MaxSize;
    // Width / height to keep when only widths were given; -1 when the heights are free.
    double AspectRatio = -1;
};

// The size bounds of a table cell, in millimetres; each bound means something only when its flag is set.
struct HVFO_CellSize
{
    double MinWidth = 0;
    double MaxWidth = 0;
    double MinHeight = 0;
    double MaxHeight = 0;
    int32_t HasMinWidth = 0;
    int32_t HasMaxWidth = 0;
    int32_t HasMinHeight = 0;
    int32_t HasMaxHeight = 0;
};

// Applies every standard attribute of the element, in the element's order. Other attributes ("src", "width",
// "pageid" and the like) are left to the reader.
void HVFO_ApplyStandardAttributes(const HVXML_Node& Element, HVFO_FormattingOptionsFactory& Factory);
// Applies Attribute, an attribute of Element, when it is a standard attribute; false for any other.
bool HVFO_ApplyStandardAttribute(const HVXML_Node& Attribute, const HVXML_Node& Element,
                                 HVFO_FormattingOptionsFactory& Factory);

// Flags of HVFO_ParseLength.
enum HVFO_ParseLengthFlags
{
    plAbsoluteOnly = 1   // no "+ " and "- " forms
};

// A length in millimetres: a number and a unit ("mm", "pt", "in", "cm" or "%" of CurrentValue), absolute or, after
// "+ " or "- ", added to or taken from CurrentValue. Text that is no such length gives CurrentValue.
double HVFO_ParseLength(const HVString& Text, double CurrentValue, int Flags);
// "#rrggbb" or a colour name; Default for an empty text or a malformed number, black for an unknown name.
HVRColor HVFO_ParseColor(const HVString& Text, HVRColor Default);
// The code of a break keyword; Current for any other word.
int HVFO_ParseBreakCode(const HVString& Text, int Current);
// The text as a real number, Default when it is none, kept within Min and Max.
double HVFO_ParseClampedReal(const HVString& Text, double Min, double Default, double Max);
// "min" 1, "max" HVFO_UnboundedSize, otherwise an absolute length (Default when it is none).
double HVFO_ParseSizeBound(const HVString& Text, double Default);

// Writes the warning that What ("the attribute "x"", say) of the element has a length Text beyond Min to Max, and
// that the document is laid out with Used instead.
void HVFO_WarnOfLengthOutOfRange(const HVXML_Node& Element, const HVString& What, const HVString& Text, double Min,
                                 double Max, double Used);
// The absolute length of the element's attribute Name, Default when it has none or none that can be read, kept
// within Min to Max as the standard attributes are.
double HVFO_ReadLengthAttribute(const HVXML_Node& Element, const char* Name, double Default, double Min, double Max);

// The size range of an "hvfo_img" or "hvfo_picture" element. DefaultMinSize (both coordinates above 0) is used
// when no width is given; a DefaultMaxSize without a width above 0 means DefaultMinSize.
HVFO_BoxSize HVFO_ReadBoxSize(const HVXML_Node& Element, HVPoint2DDouble DefaultMinSize,
                              HVPoint2DDouble DefaultMaxSize);
// The size bounds of an "hvfo_blockcell" or "hvfo_flowcell" element.
HVFO_CellSize HVFO_ReadCellSize(const HVXML_Node& Element);
