/* Lua 5.4 (Debian's library, the one lua5.4 and luac5.4 run on) timed in-process, as ours times itself, so
   that neither side's process start counts. Built natively by the benchmark scripts.
     lua_peer compile FILE        compiles FILE without running it, which is all `luac5.4 -p` does: reads it
                                  into memory, compiles it there once in the fresh state ("cold S") and, after a
                                  full collection, once more ("warm S")
     lua_peer run FILE [ARGS...]  compiles FILE, then runs it with ARGS in its table arg
   Prints what the chunk prints, then "seconds S": the wall-clock time of the first compilation or of the run. */
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static double Now(void)
{
    struct timespec T;
    clock_gettime(CLOCK_MONOTONIC, &T);
    return T.tv_sec + T.tv_nsec / 1e9;
}

/* The whole file in a block of the heap, or null; *Size receives its length. */
static char* ReadFile(const char* Path, size_t* Size)
{
    FILE* File = fopen(Path, "rb");
    if (!File)
        return NULL;
    char* Text = NULL;
    if (fseek(File, 0, SEEK_END) == 0)
    {
        const long Length = ftell(File);
        if (Length >= 0 && fseek(File, 0, SEEK_SET) == 0 && (Text = malloc(Length + 1)) != NULL &&
            fread(Text, 1, Length, File) != (size_t)Length)
        {
            free(Text);
            Text = NULL;
        }
        *Size = Length;
    }
    fclose(File);
    return Text;
}

/* Compiles the text and drops the function; returns the seconds it took, or -1 after an error. */
static double Compile(lua_State* L, const char* Text, size_t Size, const char* Name)
{
    const double Start = Now();
    if (luaL_loadbuffer(L, Text, Size, Name) != LUA_OK)
    {
        fprintf(stderr, "lua_peer: %s\n", lua_tostring(L, -1));
        return -1;
    }
    const double Seconds = Now() - Start;
    lua_pop(L, 1);
    return Seconds;
}

static int CompileTwice(lua_State* L, const char* Path)
{
    size_t Size = 0;
    char* Text = ReadFile(Path, &Size);
    if (!Text)
    {
        fprintf(stderr, "lua_peer: cannot read %s\n", Path);
        return 1;
    }
    const double Cold = Compile(L, Text, Size, Path);
    lua_gc(L, LUA_GCCOLLECT, 0);
    const double Warm = Cold < 0 ? -1 : Compile(L, Text, Size, Path);
    free(Text);
    if (Warm < 0)
        return 1;
    printf("cold %.6f\nwarm %.6f\nseconds %.6f\n", Cold, Warm, Cold);
    lua_close(L);
    return 0;
}

int main(int argc, char** argv)
{
    const int Run = argc >= 3 && strcmp(argv[1], "run") == 0;
    if (!(argc == 3 && strcmp(argv[1], "compile") == 0) && !Run)
    {
        fputs("usage: lua_peer compile FILE | run FILE [ARGS...]\n", stderr);
        return 2;
    }
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    lua_createtable(L, argc - 3, 0);
    for (int Index = 3; Index < argc; ++Index)
    {
        lua_pushstring(L, argv[Index]);
        lua_rawseti(L, -2, Index - 2);
    }
    lua_setglobal(L, "arg");
    if (!Run)
        return CompileTwice(L, argv[2]);

    if (luaL_loadfile(L, argv[2]) != LUA_OK)
    {
        fprintf(stderr, "lua_peer: %s\n", lua_tostring(L, -1));
        return 1;
    }
    const double Start = Now();
    if (lua_pcall(L, 0, 0, 0) != LUA_OK)
    {
        fprintf(stderr, "lua_peer: %s\n", lua_tostring(L, -1));
        return 1;
    }
    printf("seconds %.6f\n", Now() - Start);
    lua_close(L);
    return 0;
}
