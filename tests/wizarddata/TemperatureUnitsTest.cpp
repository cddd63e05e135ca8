// Temperatures as the example model's help describes them: typed into a temperature slot, 65 "C" and 150 "F" are
// absolute readings converted to the slot's unit; the units conversion utility converts by a factor and knows only
// the units of the units database, where temperatures are differences in K and R, so it refuses "C" and "F".
#include "tests/wizarddata/ExampleModelSupport.h"

#include "workbench/TAMGUI_SlotEditor.h"
#include "workbench/TAMGUI_UnitsConversionDialogBox.h"

#include "lib/framework/HVF_ApplicationMetrics.h"
#include "lib/framework/HVF_ErrorBoxes.h"

#include "lib/controls/HVF_StandardReadOnlyTextEditGlyph.h"
#include "lib/controls/HVF_StoredAttributeTextEditGlyph.h"
#include "lib/controls/HVF_TextEditGlyph.h"

#include "lib/gui/HVF_Metrics.h"

#include "language/runtime/TAM_Instance.h"
#include "language/runtime/TAM_ObjectID.h"
#include "language/runtime/TAM_SlotMember.h"

#include "lib/core/HV_Exception.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class TemperatureUnitsTest : public ExampleModelTest
{
protected:
    void SetUp() override
    {
        HVFRefreshMetrics();
        HVFSetUnattendedMode(true);
        TAMGUI_GetRememberedUnitsTexts() = TAMGUI_RememberedUnitsTexts();
    }
    void TearDown() override { HVFSetUnattendedMode(false); }

    // Utilities / Units Conversion Utility: the result shown after Update.
    static std::string Convert(const char* Amount, const char* Top, const char* Bottom)
    {
        UnitsConversionDialogBox Dialog;
        Dialog.GetAmountField()->SetText(Amount);
        Dialog.GetTopUnitsField()->SetText(Top);
        Dialog.GetBottomUnitsField()->SetText(Bottom);
        Dialog.Convert();
        return Dialog.GetResultField()->GetText().GetChars();
    }

    // The editor of the temperature of the worksheet's stream, as the object browser makes it.
    struct TemperatureEditor
    {
        TemperatureEditor()
        {
            const std::vector<std::string> Id =
                AskModel("__SendString (worksheet.SingleControlScenario.Stream.GetInstanceId);");
            bool Failed = false;
            Object = TAMObjectHandle(InstanceVMT::FindInstanceByID(TAMObjectID::ParseText(Id.at(0).c_str(), Failed)));
            SlotClassMemberInfo* Slot = Object.GetSlotMember("temperature");
            Manager.reset(TAMxHVF_CreateSlotManager(Slot->GetTAMType()));
            Manager->Bind(Object, Slot);
            Editor.reset(Manager->CreateGlyph());
            Manager->TransferSlotToGlyph(Editor.get());
            TextBefore = Object.IsSlotOverridden(Slot) ? dynamic_cast<TextEditGlyph&>(*Editor).GetText() : "RESET";
        }
        // The model's other tests find the temperature as it was.
        ~TemperatureEditor() { Type(TextBefore); }
        // Types Text and stores it; the temperature then, in kelvin.
        std::string Type(const HVString& Text)
        {
            dynamic_cast<TextEditGlyph&>(*Editor).SetText(Text);
            Manager->TransferGlyphToSlot(Editor.get());
            return AskModel("__SendString (tostring (tofloat (worksheet.SingleControlScenario.Stream.temperature, "
                            "\"K\")));")
                .at(0);
        }

        TAMObjectHandle Object;
        HVString TextBefore;
        std::unique_ptr<TAMxHVF_SlotManager> Manager;
        std::unique_ptr<Glyph> Editor;
    };

    // Refused conversions are logged in the application's name.
    HVFApplicationMetrics Metrics;
};

TEST_F(TemperatureUnitsTest, ATemperatureSlotTakesCelsiusAndFahrenheitReadings)
{
    TemperatureEditor Temperature;
    EXPECT_EQ(Temperature.Type("65 \"C\""), "338.15");
    EXPECT_EQ(Temperature.Type("150 \"F\""), "338.706");
    EXPECT_EQ(Temperature.Type("600 \"R\""), "333.333");
    // Only as the unit of a whole reading: "C" is no unit of the units database.
    EXPECT_THROW(Temperature.Type("65 \"C/min\""), HVException);
}

TEST_F(TemperatureUnitsTest, TheUnitsConversionUtilityConvertsTemperatureDifferencesInKelvinAndRankine)
{
    EXPECT_EQ(Convert("10", "K", "R"), "18");
    EXPECT_EQ(Convert("18", "rankine", "kelvin"), "10");
    // Refused with the error box; the result stays as it was.
    EXPECT_EQ(Convert("65", "C", "K"), "10");
    EXPECT_EQ(Convert("150", "F", "R"), "10");
}

} // namespace
