// Developer debug tools, usable in every run without configuration:
//
// - Ctrl+Alt+F12 adds a hidden "&Debug" menu to the menu bar, once;
// - Alt+F12 runs the developer's test function, which writes to the debug log;
// - the menu shows system information, browses the live glyph tree, runs the test and timing functions, sends a
//   free-text debug command to the glyphs, times drawing, and can fail an assertion on purpose.
//
// A glyph that wants debug commands handles HVF_Debug_ExecuteDebugCommandCommandMessage and reads its text.
#pragma once

#include "lib/gui/HVF_Message.h"

#include "lib/core/HV_String.h"

class Glyph;

class HVF_Debug_ExecuteDebugCommandCommandMessage : public HVFCommandMessage
{
public:
    explicit HVF_Debug_ExecuteDebugCommandCommandMessage(const HVString& aCommand) : Command(aCommand) {}
    const HVString& GetCommand() const { return Command; }

private:
    HVString Command;
};

// The stage callback: the debug keys from stage 3 to stage 12.
void HVF_Debug_Stage(unsigned Stage);
// Adds the "&Debug" menu through the main menu's bar, once; nothing without a main menu.
void HVF_Debug_AddDebugMenu();
// Opens the glyph browser modally on Root; null means the main window's top-level glyph.
void HVF_Debug_ShowGlyphBrowser(Glyph* Root);
// The current directory, the executable and the operating system in the text report "Debug Stats".
void HVF_Debug_ShowSystemInformation();
// The timing test on an empty loop, written to the debug log and shown in "Results of timing test".
void HVF_Debug_RunTimingTest();
// Asks for a command and sends it along the main window's focus path; beeps when no glyph took it. Cancelling the
// question throws HVCancelCurrentOperationException and sends nothing.
void HVF_Debug_SendDebugCommand();
// The text of the system information box.
HVString HVF_Debug_GetSystemInformationText();
// The last command sent, empty at first.
const HVString& HVF_Debug_GetLastDebugCommand();
