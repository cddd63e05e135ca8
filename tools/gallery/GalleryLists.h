// The gallery's lists: a tree list of a small model to open, close and browse, and a set of check-box rows with
// their buttons.
#pragma once

#include "lib/core/HV_String.h"

class Glyph;
class HVFNotificationMessage;

Glyph* GalleryLists();

// What a list reported, for the status line; null for any other notification.
HVString DescribeListReport(HVFNotificationMessage& Message);
