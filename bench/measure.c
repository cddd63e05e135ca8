/* Runs a command and prints its wall-clock seconds and peak resident memory in KB on standard error, as
   "measure <seconds> <KB>", after the command's own output. Built natively by the benchmark scripts, so ours (under
   wine) and the native peers are measured by the same means.
   Usage: measure COMMAND [ARGS...] */
#define _GNU_SOURCE
#include <stdio.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double Now(void)
{
    struct timespec T;
    clock_gettime(CLOCK_MONOTONIC, &T);
    return T.tv_sec + T.tv_nsec / 1e9;
}

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        fputs("usage: measure COMMAND [ARGS...]\n", stderr);
        return 2;
    }
    const double Start = Now();
    const pid_t Child = fork();
    if (Child < 0)
    {
        perror("measure: fork");
        return 2;
    }
    if (Child == 0)
    {
        execvp(argv[1], argv + 1);
        perror("measure: exec");
        _exit(127);
    }
    int Status = 0;
    struct rusage Usage;
    if (wait4(Child, &Status, 0, &Usage) < 0)
    {
        perror("measure: wait4");
        return 2;
    }
    fprintf(stderr, "measure %.6f %ld\n", Now() - Start, Usage.ru_maxrss);
    return WIFEXITED(Status) ? WEXITSTATUS(Status) : 128 + WTERMSIG(Status);
}
