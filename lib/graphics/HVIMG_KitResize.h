// The kit's scalers. Each fills Target, allocated beforehand with the new size and Source's depth (and palette),
// under a "Resizing Image" progress task with one step per row.
#pragma once

#include "lib/graphics/HVIMG_Kit.h"

// Any depth: each pixel takes the source pixel nearest to its centre.
int HVIMG_KitResizeNearest(const HVIMG_KitImage& Source, HVIMG_KitImage& Target);
// 24 bits: each pixel a weighted mean of source pixels. Enlarging interpolates linearly between the two nearest
// pixels in each direction; reducing takes the mean of every source pixel under the target pixel, weighted by the
// part of it that lies there, so fine detail is smoothed rather than dropped.
int HVIMG_KitResizeSmooth(const HVIMG_KitImage& Source, HVIMG_KitImage& Target);
