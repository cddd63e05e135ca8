/*
 * Drops kept images of another size, then returns the first one that no other handle shares,
 * zeroed. Only when all are in use does it create one, which is kept while there is room.
 */
#include "lib/graphics/HVIMG_ImageRecycler.h"

#include <algorithm>
#include <cstring>

HVIMG_Image HVIMG_ImageRecycler::Take(int Width, int Height)
{
    Kept.erase(std::remove_if(Kept.begin(), Kept.end(),
                              [&](const HVIMG_Image& Image) {
                                  return Image.GetWidth() != Width or Image.GetHeight() != Height;
                              }),
               Kept.end());
    for (HVIMG_Image& Image : Kept)
        if (not Image.IsShared())
        {
            Image.ClearPixels();
            return Image;
        }
    HVIMG_Image New(Width, Height, 24);
    if (Kept.size() < MaxKept)
        Kept.push_back(New);
    return New;
}
