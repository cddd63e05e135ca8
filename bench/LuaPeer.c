/* Lua 5.4 (Debian's library, the one lua5.4 and luac5.4 run on) timed in-process, as ours times itself, so
   that neither side's process start counts. Built natively by the benchmark scripts.
     lua_peer compile FILE        compiles FILE without running it, which is all `luac5.4 -p` does
     lua_peer run FILE [ARGS...]  compiles FILE, then runs it with ARGS in its table arg
   Prints what the chunk prints, then "seconds S": the wall-clock time of the compilation or of the run. */
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>

#include <stdio.h>
#include <string.h>
#include <time.h>

static double Now(void)
{
    struct timespec T;
    clock_gettime(CLOCK_MONOTONIC, &T);
    return T.tv_sec + T.tv_nsec / 1e9;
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

    double Start = Now();
    if (luaL_loadfile(L, argv[2]) != LUA_OK)
    {
        fprintf(stderr, "lua_peer: %s\n", lua_tostring(L, -1));
        return 1;
    }
    if (Run)
    {
        Start = Now();
        if (lua_pcall(L, 0, 0, 0) != LUA_OK)
        {
            fprintf(stderr, "lua_peer: %s\n", lua_tostring(L, -1));
            return 1;
        }
    }
    printf("seconds %.6f\n", Now() - Start);
    lua_close(L);
    return 0;
}
