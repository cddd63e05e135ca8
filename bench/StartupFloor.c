/* The floor under the workbench's start-up figure: a program that does nothing but show a top-level window titled
   "Start-up floor", or with the title its command line gives. workbench-startup-bench.sh times it the way it times
   tamgui.exe, so that wine's own start of a process and of its first window, and the cost of watching for the
   title, show beside the workbench's figure; another copy, running throughout, keeps wine's desktop up. */
#include <windows.h>

static LRESULT CALLBACK WindowProcedure(HWND Window, UINT Message, WPARAM WParam, LPARAM LParam)
{
    if (Message == WM_DESTROY)
    {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(Window, Message, WParam, LParam);
}

int WINAPI WinMain(HINSTANCE Instance, HINSTANCE Previous, LPSTR CommandLine, int ShowCode)
{
    (void)Previous;
    WNDCLASSA Class = {0};
    Class.lpfnWndProc = WindowProcedure;
    Class.hInstance = Instance;
    Class.hCursor = LoadCursorA(NULL, (LPCSTR)IDC_ARROW);
    Class.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    Class.lpszClassName = "StartupFloor";
    if (!RegisterClassA(&Class))
        return 1;
    const char* Title = CommandLine && *CommandLine ? CommandLine : "Start-up floor";
    HWND Window = CreateWindowExA(0, "StartupFloor", Title, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                  CW_USEDEFAULT, 800, 600, NULL, NULL, Instance, NULL);
    if (!Window)
        return 1;
    ShowWindow(Window, ShowCode);
    UpdateWindow(Window);
    MSG Message;
    while (GetMessageA(&Message, NULL, 0, 0) > 0)
    {
        TranslateMessage(&Message);
        DispatchMessageA(&Message);
    }
    return 0;
}
