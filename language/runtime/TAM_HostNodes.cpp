/*
 * Moves values between the value stack and the host: text built-ins pop a String and hand it to a
 * setting, character built-ins push a one-character or empty String, and the rest call the host's
 * beep or push a flag. The pushed character Strings point into the node that made them, so a
 * consumer must take the text before that node runs again.
 */
#include "language/runtime/TAM_HostNodes.h"

#include "language/runtime/TAM_CoreServices.h"
#include "language/runtime/TAM_Report.h"
#include "language/runtime/TAM_StackValues.h"
#include "language/runtime/TAM_VirtualMachine.h"

HVString TAMPopStringArgument()
{
    return TAMStringValue::GetText(TAMPop<BackingTAMObjectClass*>());
}

void TAMGUIMainWindowTitleSetting::Apply(const HVString& Text) { TAMSetGUIMainWindowTitle(Text); }
void TAMApplicationShortNameSetting::Apply(const HVString& Text) { TAMApplicationShortName = Text; }
void TAMApplicationLongNameSetting::Apply(const HVString& Text) { TAMApplicationLongName = Text; }
void TAMApplicationVersionSetting::Apply(const HVString& Text) { TAMApplicationVersion = Text; }
void TAMApplicationBuildSetting::Apply(const HVString& Text) { TAMApplicationBuild = Text; }

HVTextStreamFormatter& BeepEXENode::Dump(HVTextStreamFormatter& F)
{
    return F << "Beep";
}

void BeepEXENode::Execute()
{
    TAMCallBeepCallback();
}

void TAMCharacterResult::PushCharacter(int Code)
{
    // Keeps the low byte only, so 321 (0x141) gives 65, the letter A.
    const char Character = static_cast<char>(Code & 0xFF);
    Result.Text = HVString(&Character, 1);
    TAMPush<BackingTAMObjectClass*>(&Result);
}

void TAMCharacterResult::PushNoCharacter()
{
    Result.Text = HVString();
    TAMPush<BackingTAMObjectClass*>(&Result);
}

HVTextStreamFormatter& GetCharEXENode::Dump(HVTextStreamFormatter& F)
{
    return F << "GetChar";
}

void GetCharEXENode::Execute()
{
    // A negative answer means the host has no character to give (no console, or no callback installed).
    const int Code = TAMCallGetCharCallback();
    // Tested before the masking in PushCharacter, which would turn -1 into character 255.
    if (Code < 0)
        PushNoCharacter();
    else
        PushCharacter(Code);
}

HVTextStreamFormatter& GetCharFromASCIIEXENode::Dump(HVTextStreamFormatter& F)
{
    return F << "GetCharFromASCII";
}

void GetCharFromASCIIEXENode::Execute()
{
    Child->Execute();
    PushCharacter(TAMPop<int32_t>());
}

HVTextStreamFormatter& InGUIModeEXENode::Dump(HVTextStreamFormatter& F)
{
    return F << "InGUIMode";
}

void InGUIModeEXENode::Execute()
{
    // Any mode other than 1, 2 for instance, pushes 0.
    TAMPush<TAMByte>(TAMGUIMode == 1 ? 1 : 0);
}
