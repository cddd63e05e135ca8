#!/usr/bin/env bash
# The language's code generation, speed and native stack, in an optimised and an unoptimised build.
# Usage: bench/tam-compiler-bench.sh [optimised build folder] [unoptimised build folder]
exec "$(dirname "$0")/tam-bench-in-two-builds.sh" tam_compiler_bench "$@"
