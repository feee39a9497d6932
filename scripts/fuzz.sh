#!/usr/bin/env bash
# Runs the fuzz targets for longer than the test command does, side by side:
#   scripts/fuzz.sh [SECONDS]   each target for SECONDS (600 when not given)
# Uses the sanitizer build of scripts/test.sh (build-sanitize), and sets its
# fuzzing time back to the test command's afterwards. What the targets find
# is kept in build-sanitize/fuzz/found/ and used again by every later run;
# an input that breaks a target is saved as build-sanitize/fuzz/<target
# kind>-crash-* (or leak-, timeout-, oom-) and printed by the failing test.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
[[ -f build-sanitize/CMakeCache.txt ]] || { echo "fuzz.sh: run scripts/test.sh first" >&2; exit 1; }

restore() { cmake -S . -B build-sanitize -ULUMBREL_FUZZ_SECONDS >/dev/null; }
trap restore EXIT
cmake -S . -B build-sanitize -DLUMBREL_FUZZ_SECONDS="$seconds" >/dev/null
cmake --build build-sanitize --parallel "$(nproc)" --target ReadTagFuzzer RoundTripFuzzer TextRulesFuzzer
ctest --test-dir build-sanitize --tests-regex '^fuzz\.' --parallel 3 --output-on-failure
# How many inputs each target tried.
grep -h -o -E '^[0-9/]+ Test: fuzz\.[a-z_]+|^Done [0-9]+ runs' build-sanitize/Testing/Temporary/LastTest.log
