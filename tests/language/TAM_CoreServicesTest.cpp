/*
 * Exercises the global services of the language runtime: the user option hooks, their copies in
 * the configuration registry, the name helpers and the host callbacks. The tests work on global
 * state such as the hook table, the option levels and the installed callbacks. What one test
 * installs it takes out again, because a later test would otherwise meet it.
 */
#include "language/runtime/TAM_CoreServices.h"
#include "language/runtime/TAM_SystemHooks.h"
#include "lib/core/HV_ApplicationConfigurationRegistry.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_Initialization.h"
#include "tests/language/TAM_TestSupport.h"
#include "tests/support/FailedAssertions.h"

TEST(TAMCoreServices, UserOptionHooksQueryStoreAndRefuse)
{
    const ExpectedAssertions AssertionsUnderTest;
    TAMRegisterUserOptionHooks();
    const TAMSystemHookCallback UserLevel = TAMFindSystemHook(TAMUserLevelHookKey);
    ASSERT_EQ(UserLevel, &TAMUserLevelHook);
    // The hook answers with the level in force after the call: 2 is stored, -1 only asks, and 3 is
    // refused, so 2 stays.
    EXPECT_EQ(UserLevel(2), 2);
    EXPECT_EQ(UserLevel(-1), 2);
    EXPECT_EQ(UserLevel(3), 2);
    EXPECT_EQ(TAMFindSystemHook(TAMWarningLevelHookKey)(2), TAMWarningLevel);
    EXPECT_EQ(TAMFindSystemHook(TAMWarningLevelHookKey)(1), 1);
    EXPECT_EQ(TAMFindSystemHook(TAMReportLevelHookKey)(-1), TAMReportLevel);
    // Registering twice is a fault of the hook table.
    EXPECT_THROW(TAMRegisterUserOptionHooks(), HVException);
    // The hook table outlives the test, and a second registration throws, so the keys must be
    // freed here.
    for (long Key : {TAMUserLevelHookKey, TAMReportLevelHookKey, TAMWarningLevelHookKey})
        TAMUnregisterSystemHook(Key);
    EXPECT_EQ(TAMFindSystemHook(TAMUserLevelHookKey), nullptr);
}

TEST(TAMCoreServices, UserOptionsLiveInTheConfiguration)
{
    HVApplicationConfigurationRegistryStage(0);
    HVRegistryFolder* Options = HVGetNamedTopicsRegistryFolder("User Options");
    Options->SetString("UserLevel", "expert");   // an item of another type reads as 0
    Options->SetInt32("ReportLevel", 2);
    // Starting from 1 makes the 0 expected below proof that stage 2 overwrote the level.
    TAMUserLevel = 1;
    TAMUserOptionsStageCallback(2);
    EXPECT_EQ(TAMUserLevel, 0);
    EXPECT_EQ(TAMReportLevel, 2);
    EXPECT_EQ(TAMSlotDisplayOrder, 0);
    TAMUserLevel = 2;
    // Stage 10 writes the globals back: the 2 replaces the string "expert", and the default of -1
    // would show a missing item.
    TAMUserOptionsStageCallback(10);
    EXPECT_EQ(Options->GetInt32("UserLevel", -1), 2);
    EXPECT_EQ(Options->GetInt32("WarningLevel", -1), TAMWarningLevel);
    HVApplicationConfigurationRegistryStage(12);
    TAMUserLevel = TAMReportLevel = TAMWarningLevel = 0;
}

TEST(TAMCoreServices, NamesAndFileNames)
{
    const ExpectedAssertions AssertionsUnderTest;
    EXPECT_EQ(TAMGetDecCategoryName(decSlotMember), "member slot");
    EXPECT_EQ(TAMGetDecCategoryName(decUnknown), "unknown");
    EXPECT_THROW(TAMGetDecCategoryName(11), HVException);
    EXPECT_TRUE(TAMIsSourceFileName("plant.tam"));
    EXPECT_TRUE(TAMIsSourceFileName("dir/PLANT.TAM"));
    EXPECT_FALSE(TAMIsSourceFileName("tamgui.gam"));
    EXPECT_FALSE(TAMCanReadFile("no such file.tam"));
}

namespace
{
// Counts calls from both the progress and the beep callback, so the expected totals run on from 1
// to 2.
int Notifications = 0;
void CountNotification() { ++Notifications; }
}

TEST(TAMCoreServices, CompileProgressAndHostCallbacks)
{
    const ExpectedAssertions AssertionsUnderTest;
    TAMNotifyCompileProgress();   // nothing installed: nothing happens
    const Functor0 Saved = TAMCompileProgressCallback;
    TAMCompileProgressCallback = Functor0(&CountNotification);
    TAMSetCompileProgressName("Plant.Cost");
    TAMSetCompileProgressLine(1);
    TAMNotifyCompileProgress();
    // One count for three calls: setting the name and the line must not notify by itself.
    EXPECT_EQ(Notifications, 1);
    EXPECT_EQ(TAMGetCompileProgressName(), "Plant.Cost");
    TAMCompileProgressCallback = Saved;
    TAMSetCompileProgressName(HVString());

    // Without a host, reading a character gives no character instead of ending the program.
    EXPECT_EQ(TAMCallGetCharCallback(), -1);
    // Nor does a beep without a host: it makes no sound.
    TAMCallBeepCallback();
    EXPECT_EQ(Notifications, 1);
    TAMSetBeepCallback(&CountNotification);
    TAMCallBeepCallback();
    EXPECT_EQ(Notifications, 2);
    TAMSetBeepCallback(nullptr);
}
