// hold_file FILE: opens FILE as another program that is using it does, unshared, says "held" on standard output
// and keeps it open until its standard input ends; exit code 1 when the file cannot be opened. The file tests use
// it to make a save meet a file it cannot replace.
#include <windows.h>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fputs("usage: hold_file FILE\n", stderr);
        return 2;
    }
    HANDLE File = CreateFileA(argv[1], GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (File == INVALID_HANDLE_VALUE)
    {
        std::fprintf(stderr, "hold_file: cannot open %s (error %lu)\n", argv[1], GetLastError());
        return 1;
    }
    std::puts("held");
    std::fflush(stdout);
    while (std::getchar() != EOF)
    {
    }
    CloseHandle(File);
    return 0;
}
