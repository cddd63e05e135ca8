// The gallery's grid: the pollutant flow rates of a set of emission stacks, one row per stack, in a spreadsheet
// with a pollutant to choose and numbers to type in each row, and the buttons that add, remove and move rows.
#pragma once

#include "lib/core/HV_String.h"

class Glyph;
class HVFNotificationMessage;

Glyph* GalleryGrids();

// What the grid reported, for the status line; null for any other notification.
HVString DescribeGridReport(HVFNotificationMessage& Message);
