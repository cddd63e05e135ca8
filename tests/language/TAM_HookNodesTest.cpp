/*
 * Runs system hooks by numeric id through TAMSystemHookEXENode and checks both the Integer that
 * comes back and the global setting behind it. The hook table and the settings outlive a single
 * test, so the fixture registers the hooks in SetUp and undoes both kinds of change in TearDown.
 * An id without a hook gives 0 and leaves a line in the debug log.
 */
#include "language/compiler/TAM_RuntimeLibrary.h"
#include "language/runtime/TAM_CoreServices.h"
#include "language/runtime/TAM_HookNodes.h"
#include "language/runtime/TAM_Report.h"
#include "language/runtime/TAM_SlotMember.h"
#include "language/runtime/TAM_SystemHooks.h"
#include "lib/core/HV_DebugLog.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_StringStream.h"
#include "tests/core/HV_IOTestSupport.h"
#include "tests/language/TAM_TestSupport.h"
#include "tests/support/FailedAssertions.h"

namespace
{
// Has to cover each key that SetUp registers: a key left in the table would make the next
// registration of it throw.
const long HookKeys[] = {TAMReportDisplayMethodHookKey, TAMSlotCachingLevelHookKey, TAMUserLevelHookKey,
                         TAMReportLevelHookKey, TAMWarningLevelHookKey};
}

// The hooks registered as the host registers them at start-up, and removed again afterwards.
class TAMHookNodesTest : public RuntimeTest
{
protected:
    void SetUp() override
    {
        RuntimeTest::SetUp();
        TAMRegisterSystemHook(TAMReportDisplayMethodHookKey, &TAMReportDisplayMethodHook);
        TAMRegisterSystemHook(TAMSlotCachingLevelHookKey, &TAMSlotCachingLevelHook);
        TAMRegisterUserOptionHooks();
    }
    void TearDown() override
    {
        for (long Key : HookKeys)
            TAMUnregisterSystemHook(Key);
        SlotClassMemberInfo::SetCachingLevel(CachingLevel);
        TAMUserLevel = UserLevel;
        RuntimeTest::TearDown();
    }

    // Builds constant nodes for the id and then the value, which the hook node takes as its
    // operands in that order.
    int32_t Hook(int32_t Id, int32_t Value)
    {
        Int(Id);
        Int(Value);
        Make<TAMSystemHookEXENode>();
        return RunFor<int32_t>();
    }

    // Read while the fixture object is being built, so before SetUp or a test body can change the
    // settings.
    int CachingLevel = SlotClassMemberInfo::GetCachingLevel();
    long UserLevel = TAMUserLevel;
};

TEST_F(TAMHookNodesTest, EachHookQueriesSetsAndRefusesByItsId)
{
    const ExpectedAssertions AssertionsUnderTest;
    struct Row
    {
        int32_t Id;
        int32_t Value;
        int32_t Result;
    };
    // The rows depend on their order. {2, 2, 2} sets the user level to 2, the values -1 and 3
    // leave it and return 2, and {2, 0, 0} then lowers it to 0.
    const Row Rows[] = {
        // user level: 0 novice .. 2 expert
        {2, 2, 2}, {2, -1, 2}, {2, 3, 2}, {2, 0, 0},
        // caching level: 0 none, 1 no exception caching, 2 full
        {3, 2, 2}, {3, -1, 2}, {3, 7, 2}, {3, 0, 0},
        // report level: 0 low .. 2 high
        {564, 1, 1}, {564, -5, 1}, {564, -1, 1},
        // warning level: 0 always, 1 suppress on analysis
        {23983, 1, 1}, {23983, 2, 1}, {23983, 0, 0},
        // report display method: 0 file, 1 dialog
        {3320395, 1, 1}, {3320395, 2, 1}, {3320395, -1, 1}, {3320395, 0, 0}};
    for (const Row& R : Rows)
        EXPECT_EQ(Hook(R.Id, R.Value), R.Result) << R.Id << " " << R.Value;
    EXPECT_EQ(TAMUserLevel, 0);
    EXPECT_EQ(SlotClassMemberInfo::GetCachingLevel(), 0);

    // An id registered twice is a fault of the hook table.
    EXPECT_THROW(TAMRegisterSystemHook(TAMSlotCachingLevelHookKey, &TAMSlotCachingLevelHook), HVException);
}

TEST_F(TAMHookNodesTest, AnUnknownIdYieldsZeroAndIsNotedInTheDebugLog)
{
    HVTemporaryFile Log("hooks");
    HVOpenDebugLogFile(Log.GetName());
    EXPECT_EQ(Hook(12345, 1), 0);
    // Closed before the file is read back, so the note is complete on disk.
    HVCloseDebugLogFile();
    EXPECT_NE(Log.ReadAll().find("Hook not defined, ID = 12345\n"), std::string::npos) << Log.ReadAll();
    EXPECT_EQ(DumpOfNode<TAMSystemHookEXENode>(2), "TAMSystemHook");
}
