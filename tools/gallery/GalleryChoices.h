// The gallery's choosers: string drop-downs, date fields with and without their calendar drop-down, a calendar on
// its own, and a value with a popup button.
#pragma once

#include "lib/core/HV_String.h"

class Glyph;
class HVFNotificationMessage;

Glyph* GalleryChoices();

// What a chooser reported, for the status line; null for any other notification.
HVString DescribeChoiceReport(HVFNotificationMessage& Message);
