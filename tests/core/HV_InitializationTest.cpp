/*
 * Checks a registry that calls its callbacks once at each of a fixed run of stages. Two callbacks
 * append to one shared log, cleared before use, so its text shows the order of stages and of
 * callbacks within them. Broken rules are told apart by the text of the failed condition, which is
 * empty when nothing failed.
 */
#include "lib/core/HV_Initialization.h"
#include "tests/core/FailedAssertion.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string CallLog;

void RecordA(unsigned Stage) { CallLog += "A" + std::to_string(Stage) + " "; }
void RecordB(unsigned Stage) { CallLog += "B" + std::to_string(Stage) + " "; }
void Ignore(unsigned) {}

} // namespace

TEST(HVInitialization, CallbacksRunInRegistrationOrderAtEveryStage)
{
    HVInitializationStageRegistry Stages;
    CallLog.clear();
    EXPECT_EQ(Stages.RegisterCallback(RecordA), 0);
    EXPECT_EQ(Stages.RegisterCallback(RecordB), 1);
    // The last stage is included, so stages 0 to 12 with two callbacks each leave 26 entries in
    // the log.
    for (int Stage = 0; Stage <= stDeinitializeDefinition; ++Stage)
        EXPECT_EQ(Stages.PerformStage(Stage), 2);
    EXPECT_EQ(CallLog, "A0 B0 A1 B1 A2 B2 A3 B3 A4 B4 A5 B5 A6 B6 A7 B7 A8 B8 A9 B9 A10 B10 A11 B11 A12 B12 ");
}

TEST(HVInitialization, StagesRunOnceAndInOrder)
{
    HVInitializationStageRegistry Stages;
    EXPECT_EQ(FailedAssertion([&] { Stages.PerformStage(13); }), "Stage <= stDeinitializeDefinition");
    EXPECT_EQ(FailedAssertion([&] { Stages.PerformStage(-1); }), "Stage >= 0");
    EXPECT_EQ(Stages.PerformStage(0), 0);
    EXPECT_EQ(FailedAssertion([&] { Stages.PerformStage(0); }), "not StagePerformed [i]");
    // Stage 2 is refused while stage 1 is outstanding, and stage 1 can still run after the
    // refusal.
    EXPECT_EQ(FailedAssertion([&] { Stages.PerformStage(2); }), "StagePerformed [i]");
    EXPECT_EQ(FailedAssertion([&] { Stages.PerformStage(1); }), "");
}

TEST(HVInitialization, AtMost64Callbacks)
{
    HVInitializationStageRegistry Stages;
    for (int i = 0; i < 63; ++i)
        Stages.RegisterCallback(Ignore);
    EXPECT_EQ(Stages.RegisterCallback(Ignore), 63);
    EXPECT_EQ(FailedAssertion([&] { Stages.RegisterCallback(Ignore); }), "NumCallbacks < MaxNumCallbacks");
    EXPECT_EQ(Stages.PerformStage(0), 64);
}

TEST(HVInitialization, AThrowingCallbackLeavesTheStageDone)
{
    HVInitializationStageRegistry Stages;
    Stages.RegisterCallback([](unsigned) { throw 7; });
    EXPECT_THROW(Stages.PerformStage(0), int);
    // The stage counts as performed although its callback threw.
    EXPECT_EQ(FailedAssertion([&] { Stages.PerformStage(0); }), "not StagePerformed [i]");
}
