#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang (address and undefined-behaviour checks on)
# into build-fuzz/ and runs each on its committed seeds plus what earlier runs found.
#   scripts/fuzz.sh [SECONDS [TARGET...]]   SECONDS per target (default 600), all targets by default
# FUZZ_PARALLEL=N runs N targets at once (default 1), JOBS=N builds with N jobs. A crash leaves its input in build-fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_EACH=${1:-600}
[ $# -gt 0 ] && shift
BUILD_DIR=${FUZZ_BUILD_DIR:-build-fuzz}
TARGETS=("$@")
[ ${#TARGETS[@]} -eq 0 ] && TARGETS=(json_fuzz sheet_fuzz store_fuzz snapshot_fuzz message_fuzz script_fuzz plist_fuzz png_fuzz room_fuzz catalogue_fuzz)
SAN="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
LAUNCHER=()
command -v ccache >/dev/null && LAUNCHER=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS="$SAN -fsanitize=fuzzer-no-link" -DCMAKE_CXX_FLAGS="$SAN -fsanitize=fuzzer-no-link" \
  -DCMAKE_EXE_LINKER_FLAGS="$SAN" -DCELLOMA_FUZZ=ON -DCELLOMA_TESTS=OFF -DCELLOMA_BENCH=OFF "${LAUNCHER[@]}" >/dev/null
cmake --build "$BUILD_DIR" -j"${JOBS:-$(nproc)}" --target "${TARGETS[@]}"

run_one() {
  local t=$1 found="$BUILD_DIR/fuzz-corpus/$1" findings="$BUILD_DIR/findings/$1"
  mkdir -p "$found" "$findings"
  "$BUILD_DIR/tests/fuzz/$t" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=3072 -print_final_stats=1 \
    -artifact_prefix="$findings/" "$found" "tests/fuzz/corpus/$t" >"$BUILD_DIR/findings/$t.log" 2>&1
  local rc=$?
  [ $rc -ne 0 ] && tail -n 40 "$BUILD_DIR/findings/$t.log"
  echo "$t: $(grep -o 'stat::number_of_executed_units: *[0-9]*' "$BUILD_DIR/findings/$t.log" | grep -o '[0-9]*$') runs," \
    "$([ $rc -eq 0 ] && echo 'no finding' || echo "FAILED, see $BUILD_DIR/findings/$t.log")"
  return $rc
}
export -f run_one
export BUILD_DIR SECONDS_EACH
printf '%s\n' "${TARGETS[@]}" | xargs -P "${FUZZ_PARALLEL:-1}" -I{} bash -c 'run_one {}'
