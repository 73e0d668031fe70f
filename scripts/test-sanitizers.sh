#!/usr/bin/env bash
# Builds the test suite with AddressSanitizer and UndefinedBehaviorSanitizer into build-asan/
# (ASAN_BUILD_DIR overrides it; no benchmarks) and runs it with leak detection on. Any report fails.
# Debug with -O1: full stacks, and a faster run than at -O0.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${ASAN_BUILD_DIR:-build-asan}
SAN="-fsanitize=address,undefined -fno-omit-frame-pointer"
OPT=-O1
LAUNCHER=()
command -v ccache >/dev/null && LAUNCHER=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_FLAGS="$SAN $OPT" -DCMAKE_CXX_FLAGS="$SAN $OPT" \
  -DCMAKE_EXE_LINKER_FLAGS="$SAN" -DCMAKE_SHARED_LINKER_FLAGS="$SAN" -DCELLOMA_BENCH=OFF "${LAUNCHER[@]}" >/dev/null
cmake --build "$BUILD_DIR" -j"${JOBS:-$(nproc)}"
cd "$BUILD_DIR"
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
# The windowed tests open a real display, whose system libraries (D-Bus, the GL driver) leak at exit:
# they run with leak reports off, everything else with them on.
WINDOWED="WindowTest|TwoWindows|VersusPanelWindow"
ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1 ctest --output-on-failure -j"${JOBS:-$(nproc)}" -E "$WINDOWED"
ASAN_OPTIONS=detect_leaks=0:strict_string_checks=1 ctest --output-on-failure -j"${JOBS:-$(nproc)}" -R "$WINDOWED"
