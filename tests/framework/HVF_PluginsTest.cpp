/*
 * Checks that each stage call reaches the application personality first and then its plugins in
 * the order they were added, and that a second personality alive at the same time trips an
 * assertion. The recording classes append to one shared Trace, so a single comparison covers
 * creation, dispatch and destruction together.
 */
#include "lib/framework/HVF_Plugins.h"

#include "tests/core/FailedAssertion.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Trace;

class RecordingPlugin : public HVF_PLUGIN_AbstractPlugin
{
public:
    explicit RecordingPlugin(const char* aName) : Name(aName) {}
    ~RecordingPlugin() override { Trace.push_back(Name + " deleted"); }
    void PerformStage(int Stage) override { Trace.push_back(Name + " " + std::to_string(Stage)); }

private:
    std::string Name;
};

class TestPersonality : public HVF_PLUGIN_ApplicationPersonality
{
public:
    void CreatePlugins() override
    {
        Trace.push_back("create");
        AddPlugin(std::make_unique<RecordingPlugin>("A"));
        AddPlugin(std::make_unique<RecordingPlugin>("B"));
    }
    void PerformStage(int Stage) override { Trace.push_back("personality " + std::to_string(Stage)); }
};

TEST(PluginsTest, ThePluginsAreMadeAtStageZeroAndSeeEveryStageInCreationOrder)
{
    Trace.clear();
    {
        // The inner scope destroys the personality before the comparison, so the trace also holds
        // the deletions of its plugins.
        TestPersonality Personality;
        EXPECT_EQ(HVF_PLUGIN_ApplicationPersonality::GetInstance(), &Personality);
        HVF_PLUGIN_Stage(0);
        HVF_PLUGIN_Stage(3);
    }
    EXPECT_EQ(Trace, (std::vector<std::string>{"create", "personality 0", "A 0", "B 0", "personality 3", "A 3", "B 3",
                                                "A deleted", "B deleted"}));
    // Without a personality the stages pass by.
    EXPECT_EQ(HVF_PLUGIN_ApplicationPersonality::GetInstance(), nullptr);
    Trace.clear();
    HVF_PLUGIN_Stage(0);
    EXPECT_TRUE(Trace.empty());
}

TEST(PluginsTest, ASecondPersonalityFailsAnAssertion)
{
    TestPersonality First;
    // First is still alive when Second is made, which breaks the count; afterwards First must
    // still be the registered instance.
    EXPECT_EQ(FailedAssertion([] { TestPersonality Second; }), "InstanceCount == 1");
    EXPECT_EQ(HVF_PLUGIN_ApplicationPersonality::GetInstance(), &First);
}

} // namespace
