/*
 * Checks how a field dictionary stores values by name, and how its two lookups differ when the
 * name was never set.
 */
#include "lib/documents/HVFO_TextFixup.h"

#include "lib/core/HV_Exception.h"
#include "tests/support/TestSupport.h"
#include "tests/support/FailedAssertions.h"

#include <gtest/gtest.h>

TEST(HVFO_TextFixupDictionary, ReplacesTheValueOfANameSetAgain)
{
    HVFO_TextFixupDictionary Fields;
    Fields.SetValue("Page", "1");
    Fields.SetValue("ChapterName", "Results");
    // The second value for "Page" must replace "1" and leave "ChapterName" as it was.
    Fields.SetValue("Page", "2");
    EXPECT_EQ(Fields.GetValue("Page"), HVString("2"));
    EXPECT_EQ(Fields.GetValue("ChapterName"), HVString("Results"));
}

TEST(HVFO_TextFixupDictionary, UnknownNamesShowNothingButAreNoValue)
{
    const ExpectedAssertions AssertionsUnderTest;
    HVFO_TextFixupDictionary Fields;
    Fields.SetValue("Page", "iv");
    // Names are exact: "page" is another field.
    EXPECT_EQ(Fields.GetFieldText("page"), HVString());
    EXPECT_EQ(Fields.GetFieldText("Page"), HVString("iv"));
    // The name that GetFieldText has just shown as an empty string makes GetValue throw.
    EXPECT_THROW(Fields.GetValue("page"), HVException);
}
