// The system caret guard. The toolkit draws its own carets and focus marks, so a system caret (the one Win32 keeps
// per thread) must never be left showing over a self-drawn window. The guard keeps one record of a system caret
// and switches it off while a window paints and, for good, at the first loss of the focus.
#pragma once

// A window or a control lost the keyboard focus: the caret may never be shown again.
void HVFSystemCaretFocusLost();
// A window starts painting, and has finished painting (also when painting failed).
void HVFSystemCaretBeginPaint();
void HVFSystemCaretEndPaint();
// Shows the recorded caret when that is allowed and not painting, and hides it otherwise.
void HVFUpdateSystemCaret();
