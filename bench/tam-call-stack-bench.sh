#!/usr/bin/env bash
# Native stack use of TAM calls, in an optimised and an unoptimised build.
# Usage: bench/tam-call-stack-bench.sh [optimised build folder] [unoptimised build folder]
exec "$(dirname "$0")/tam-bench-in-two-builds.sh" tam_call_stack_bench "$@"
