/*
 * Checks the texts by which an application describes itself, and the rule that only one metrics
 * object is registered at a time. Two small subclasses each override a single virtual getter,
 * which shows whether the base class builds its other answers through that getter or from fixed
 * text. Constructing an object registers it and destroying it frees the place, so each test keeps
 * its object in a local scope.
 */
#include "lib/framework/HVF_ApplicationMetrics.h"

#include "lib/gdi/HVR_Bitmap.h"

#include "tests/core/FailedAssertion.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

class RenamedMetrics : public HVFApplicationMetrics
{
public:
    HVString GetApplicationName() override { return "Plant Designer"; }
};

class BitmapMetrics : public HVFApplicationMetrics
{
public:
    HVString GetMainBitmapName() override { return "HVF_InformationBitmap"; }
};

TEST(ApplicationMetricsTest, DefaultsDescribeAGenericApplication)
{
    HVFApplicationMetrics Metrics;
    EXPECT_EQ(Metrics.GetVersionNumber(), 1.0);
    EXPECT_EQ(Metrics.GetVersionText(), HVString("1.0"));
    EXPECT_EQ(Metrics.GetBuildNumber(), 1);
    EXPECT_EQ(Metrics.GetApplicationName(), HVString("Generic Application"));
    EXPECT_EQ(Metrics.GetShortDescription(), HVString("Generic Application"));
    EXPECT_EQ(Metrics.GetLongDescription(), HVString("Generic Application"));
    EXPECT_EQ(Metrics.GetAdditionalInformation(), HVString(""));
    EXPECT_EQ(Metrics.GetFurtherInformation(), HVString(""));
    EXPECT_EQ(Metrics.GetMainIconName(), HVString("HVF_DefaultMainIcon"));
    EXPECT_EQ(Metrics.GetMainBitmapName(), HVString("HVF_DefaultMainBitmap"));
    EXPECT_EQ(Metrics.GetReadMeFileName(), HVString("ReadMe_Generic Application.txt"));
    EXPECT_EQ(Metrics.GetVersionHistoryFileName(), HVString("Generic Application_VersionHistory.txt"));
    EXPECT_EQ(Metrics.GetUsersGuideFileName(), HVString("Documentation\\Generic Application Users Guide.xml"));
}

TEST(ApplicationMetricsTest, AnOverriddenNameChangesEveryFileNamePattern)
{
    RenamedMetrics Metrics;
    // The overridden name lands between the fixed parts: "ReadMe_" + "Plant Designer" + ".txt".
    EXPECT_EQ(Metrics.GetReadMeFileName(), HVString("ReadMe_Plant Designer.txt"));
    EXPECT_EQ(Metrics.GetVersionHistoryFileName(), HVString("Plant Designer_VersionHistory.txt"));
    EXPECT_EQ(Metrics.GetUsersGuideFileName(), HVString("Documentation\\Plant Designer Users Guide.xml"));
}

TEST(ApplicationMetricsTest, TheRegisteredObjectIsTheInstanceUntilItIsGone)
{
    {
        RenamedMetrics Metrics;
        EXPECT_EQ(HVFApplicationMetrics::GetInstance(), &Metrics);
        EXPECT_EQ(HVFApplicationMetrics::GetInstance()->GetApplicationName(), HVString("Plant Designer"));

        // The second constructor has to fail before it takes over the registration; the next line
        // checks that the first object is still the instance.
        EXPECT_EQ(FailedAssertion([] { RenamedMetrics Second; }), "ApplicationMetricsInstance == NULL");
        EXPECT_EQ(HVFApplicationMetrics::GetInstance(), &Metrics);
    }
    // A new object may register once the old one is destroyed.
    BitmapMetrics Next;
    EXPECT_EQ(HVFApplicationMetrics::GetInstance(), &Next);
}

TEST(ApplicationMetricsTest, TheExecutableDirectoryEndsInASeparator)
{
    HVFApplicationMetrics Metrics;
    const HVString Directory = Metrics.GetExecutableDirectory();
    // Fatal on purpose: with an empty directory the index below would be -1.
    ASSERT_GT(Directory.GetLength(), 0);
    const char Last = Directory.GetChars()[Directory.GetLength() - 1];
    EXPECT_TRUE(Last == '\\' || Last == '/');
    EXPECT_EQ(Directory, HVGetExecutableFileName().GetDirectory());
}

TEST(ApplicationMetricsTest, TheMainBitmapIsLoadedOnceAndKept)
{
    BitmapMetrics Metrics;
    const HVRBitmap& First = Metrics.GetMainBitmap();
    const HVRBitmap& Second = Metrics.GetMainBitmap();
    // Equal addresses prove that the second call returned the kept object; a bitmap loaded again
    // could still compare equal.
    EXPECT_EQ(&First, &Second);
    EXPECT_EQ(First, Second);
    // An empty bitmap would pass both comparisons above, so the width shows that an image was
    // really loaded.
    EXPECT_GT(First.GetWidth(), 1);
}

} // namespace
