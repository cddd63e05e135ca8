/*
 * Checks that the image file queue writes the same files as the plain encoders and handles
 * failures as a series. A queue is built for one format and a number of threads, takes images with
 * Add and must be ended with Finish before its files are read. The fixture's parameter is the
 * number of threads, so the same expectations hold for each count. The tests write into the
 * current folder and remove the files they expect to exist.
 */
#include "ImageTestSupport.h"

#include "lib/graphics/HVIMGIO_JPG.h"
#include "lib/graphics/HVIMGIO_PNG.h"
#include "lib/graphics/HVIMGIO_ImageFileQueue.h"

#include "lib/core/HV_Exception.h"
#include "lib/core/HV_FileName.h"
#include "lib/core/HV_StreamSource.h"
#include "lib/core/HV_Win32.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{

// The sizes and pictures differ, so the images need unequal work and a mixed-up pairing of image
// and file name shows.
std::vector<HVIMG_Image> SomeImages()
{
    return {MakeImage(37, 21, PhotoPicture), MakeImage(16, 16, ColourPicture), MakeImage(64, 9, SmoothPicture),
            MakeImage(8, 40, BilevelPicture), MakeImage(23, 23, ManyPicture)};
}

// The thread count is part of the name to keep the runs with different counts apart. The PNG test
// uses these names too, in spite of their ending.
std::string FileName(int NumThreads, int Index)
{
    return "hvimgio_queue_" + std::to_string(NumThreads) + "_" + std::to_string(Index) + ".jpg";
}

class ImageFileQueue : public ::testing::TestWithParam<int>
{
};

TEST_P(ImageFileQueue, WritesTheBytesOfTheEncoder)
{
    const int NumThreads = GetParam();
    const std::vector<HVIMG_Image> Images = SomeImages();
    {
        // The inner block destroys the queue before its files are opened and removed.
        HVIMGIO_ImageFileQueue Queue(HVIMGIO_ImageFileQueue::JPEG(85), NumThreads);
        for (size_t i = 0; i < Images.size(); ++i)
            Queue.Add(Images[i], HVFileName(FileName(NumThreads, int(i)).c_str()));
        Queue.Finish();
    }
    for (size_t i = 0; i < Images.size(); ++i)
    {
        const std::string Name = FileName(NumThreads, int(i));
        EXPECT_EQ(HVReadStreamContents(HVCreateFileStreamSource(HVFileName(Name.c_str()))),
                  HVIMGIO_EncodeJPG(Images[i], 85))
            << Name;
        std::remove(Name.c_str());
    }
}

// Whichever file a thread finishes first, the caller hears of the first failing one in the order of the images, and
// the series replaces no file: the one written before the failure is not put in place.
TEST_P(ImageFileQueue, ReportsTheFirstFailureInTheOrderOfTheImages)
{
    const int NumThreads = GetParam();
    const std::vector<HVIMG_Image> Images = SomeImages();
    // Indexes 100 and 101 stay clear of the 0 to 4 that the other tests use.
    const std::string Written = FileName(NumThreads, 100);
    // Add and Finish are both inside the try, so the test does not depend on which of them throws.
    try
    {
        HVIMGIO_ImageFileQueue Queue(HVIMGIO_ImageFileQueue::JPEG(90), NumThreads);
        Queue.Add(Images[0], HVFileName(Written.c_str()));
        Queue.Add(Images[1], HVFileName("no_such_folder_hvimgio_a/page.jpg"));
        Queue.Add(Images[2], HVFileName("no_such_folder_hvimgio_b/page.jpg"));
        Queue.Add(Images[3], HVFileName(FileName(NumThreads, 101).c_str()));
        Queue.Finish();
        FAIL() << "a file was written into a missing folder";
    }
    catch (const HVException& E)
    {
        EXPECT_TRUE(E.GetMessage().Contains("no_such_folder_hvimgio_a")) << E.GetMessage().GetChars();
    }
    // Neither the good file queued before the failing ones nor the one queued after them may
    // exist.
    EXPECT_EQ(GetFileAttributesA(Written.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetFileAttributesA(FileName(NumThreads, 101).c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_P(ImageFileQueue, WritesPNGFilesAsWell)
{
    const int NumThreads = GetParam();
    const std::vector<HVIMG_Image> Images = SomeImages();
    {
        HVIMGIO_ImageFileQueue Queue(HVIMGIO_ImageFileQueue::PNG(), NumThreads);
        for (size_t i = 0; i < Images.size(); ++i)
            Queue.Add(Images[i], HVFileName(FileName(NumThreads, int(i)).c_str()));
        Queue.Finish();
    }
    for (size_t i = 0; i < Images.size(); ++i)
    {
        const std::string Name = FileName(NumThreads, int(i));
        EXPECT_EQ(HVReadStreamContents(HVCreateFileStreamSource(HVFileName(Name.c_str()))), HVIMGIO_EncodePNG(Images[i]))
            << Name;
        std::remove(Name.c_str());
    }
}

INSTANTIATE_TEST_SUITE_P(CallerAndWorkerThreads, ImageFileQueue, ::testing::Values(0, 1, 3));

} // namespace
