// The system caret guard never leaves a system caret showing, and needs no window to be told about paints and
// focus losses.
#include "lib/gui/HVF_Caret.h"

#include "lib/core/HV_Win32.h"

#include <gtest/gtest.h>

namespace {

bool SystemCaretExists()
{
    GUITHREADINFO Info = {};
    Info.cbSize = sizeof(Info);
    return GetGUIThreadInfo(GetCurrentThreadId(), &Info) and Info.hwndCaret != nullptr;
}

TEST(HVFSystemCaret, PaintsAndFocusLossesWithoutAWindowShowNoCaret)
{
    HVFSystemCaretBeginPaint();
    HVFSystemCaretEndPaint();
    EXPECT_FALSE(SystemCaretExists());
    HVFSystemCaretFocusLost();
    HVFSystemCaretBeginPaint();
    HVFSystemCaretEndPaint();
    HVFUpdateSystemCaret();
    EXPECT_FALSE(SystemCaretExists());
}

} // namespace
