#!/usr/bin/env bash
# Sets everything up, builds Runway and runs every test. Under CI=true the same tests run again
# built with AddressSanitizer and UndefinedBehaviorSanitizer, then each fuzzer of fuzz/ for 20 s.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh

JOBS="${JOBS:-$(nproc)}"
# Tests never need a sound device or a display of their own; window tests start Xvfb themselves.
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"

run_suite() {
  local dir="$1"; shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
  cmake --build "$dir" -j "$JOBS"
  ctest --test-dir "$dir" --output-on-failure -j "$JOBS"
}

run_suite build
if [ "${CI:-}" = "true" ]; then
  ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" UBSAN_OPTIONS="print_stacktrace=1" \
    run_suite build-sanitize -DRUNWAY_SANITIZE=ON -DRUNWAY_BENCH=OFF
  # Every loader of outside input under libFuzzer, a short while each.
  scripts/fuzz.sh
fi
echo "test: all green"
