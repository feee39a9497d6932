#!/usr/bin/env bash
# Builds everything and runs every test; installs what is missing first.
# Nothing of the program is installed on the machine: the test that installs
# its Debian package system-wide and removes it again runs only with
# LUMBREL_TEST_INSTALL=1 (as root).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh build test
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMBREL_BUILD_TESTS=ON
cmake --build build --parallel "$(nproc)"
ctest --test-dir build --output-on-failure --parallel "$(nproc)"

# The same tests again, built by clang with AddressSanitizer and
# UndefinedBehaviorSanitizer (any report fails its test), with the fuzz
# targets, each run for a short while, and clang-tidy over tag/ and app/.
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMBREL_BUILD_TESTS=ON \
  -DCMAKE_CXX_COMPILER=clang++ -DLUMBREL_SANITIZE=ON -DLUMBREL_BUILD_FUZZERS=ON -DLUMBREL_CLANG_TIDY=ON
cmake --build build-sanitize --parallel "$(nproc)"
ASAN_OPTIONS=detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1 \
UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-sanitize --output-on-failure --parallel "$(nproc)"
