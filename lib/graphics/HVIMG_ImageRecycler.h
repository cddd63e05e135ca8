// HVIMG_ImageRecycler: hands out images of one size for drawing series of pictures, such as the pages of a document,
// and takes back for the next picture the images that nobody else holds any more. A new DIB section is fresh memory
// that the system must map in page by page as it is first drawn on, for every picture; a recycled one is already
// there. An image comes out as a new one would: every byte of its pixels 0 (black).
#pragma once

#include "lib/graphics/HVIMG_Image.h"

#include <vector>

class HVIMG_ImageRecycler
{
public:
    // Keeps at most MaxKept images for recycling.
    explicit HVIMG_ImageRecycler(size_t aMaxKept) : MaxKept(aMaxKept) {}

    // A 24-bit image of the size with all pixels 0, shared with the recycler only: a kept one whose other handles
    // have all been released, or a new one. Kept images of another size are dropped.
    HVIMG_Image Take(int Width, int Height);
    // Drops every kept image.
    void Clear() { Kept.clear(); }

private:
    const size_t MaxKept;
    std::vector<HVIMG_Image> Kept;
};
