#!/usr/bin/env bash
# Builds the libFuzzer harnesses of fuzz/ with clang, AddressSanitizer and UndefinedBehavior-
# Sanitizer into build-fuzz/, and runs each for SECONDS (20 by default, what CI runs; a longer
# run is `scripts/fuzz.sh 3600`). Further arguments pick harnesses by name (wav anim_clip ...).
#
# Exits non-zero when a harness crashed, leaked, hung, ran out of memory or broke one of its
# checks; the input that did it is kept in build-fuzz/crashes/<harness>/ and the run's output
# in build-fuzz/logs/<harness>.log. Each harness's corpus grows in build-fuzz/corpus/<harness>/
# from run to run; its seeds are made afresh each run from data/, fuzz/seeds/ and the harness.
set -euo pipefail
cd "$(dirname "$0")/.."

SECONDS_EACH="${1:-20}"
shift || true
if ! [[ "$SECONDS_EACH" =~ ^[0-9]+$ ]] || [ "$SECONDS_EACH" -lt 1 ]; then
  echo "usage: scripts/fuzz.sh [SECONDS] [HARNESS...]" >&2; exit 2
fi

scripts/setup.sh
JOBS="${JOBS:-$(nproc)}"
OUT=build-fuzz
cmake -S . -B "$OUT" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++ -DRUNWAY_FUZZ=ON >/dev/null
cmake --build "$OUT" -j "$JOBS"

# "// key: value" from a harness's opening comment.
header() { sed -n "s|^// $2:[[:space:]]*||p" "$1" | head -n 1; }
# A log's report from its first error line on (else its end), template names cut short.
report() {
  local from
  from=$(grep -n -m 1 -E '==[0-9]+== ?ERROR|runtime error:|^ERROR: libFuzzer' "$1" | cut -d: -f1 || true)
  if [ -n "$from" ]; then sed -n "$from,\$p" "$1" | head -n 80; else tail -n 40 "$1"; fi | cut -c 1-300
}

export UBSAN_OPTIONS="print_stacktrace=1"
failed=()
shopt -s nullglob
for source in fuzz/fuzz_*.cpp; do
  name="$(basename "$source" .cpp)"
  if [ $# -gt 0 ] && ! printf '%s\n' "$@" | grep -qx -e "$name" -e "${name#fuzz_}"; then continue; fi
  bin="$OUT/fuzz/$name"
  seeds="$OUT/seeds/$name"; corpus="$OUT/corpus/$name"; crashes="$OUT/crashes/$name"; log="$OUT/logs/$name.log"
  rm -rf "$seeds"
  mkdir -p "$seeds" "$corpus" "$crashes" "$OUT/logs"
  for pattern in $(header "$source" seeds); do
    for file in $pattern; do cp "$file" "$seeds/"; done
  done
  if ! RUNWAY_FUZZ_SEEDS="$seeds" "$bin" -runs=0 >"$log" 2>&1; then
    failed+=("$name"); echo "fuzz: $name could not write its seeds:" >&2; report "$log" >&2; continue
  fi

  max_len="$(header "$source" max_len)"
  options=(-max_total_time="$SECONDS_EACH" -max_len="${max_len:-65536}" -rss_limit_mb=2048 -timeout=10
           -close_fd_mask=2 -print_final_stats=1 -artifact_prefix="$crashes/")
  dict="$(header "$source" dict)"
  [ -z "$dict" ] || options+=(-dict="$dict")

  started="$OUT/logs/$name.started"
  touch "$started"
  if "$bin" "${options[@]}" "$corpus" "$seeds" >"$log" 2>&1; then
    echo "fuzz: $name clean, $(sed -n 's/^stat::number_of_executed_units: *//p' "$log") inputs in $SECONDS_EACH s"
  else
    failed+=("$name")
    echo "fuzz: $name FAILED:" >&2
    report "$log" >&2
    find "$crashes" -type f -newer "$started" -printf "fuzz: reproduce with $bin %p\n" >&2
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: ${#failed[@]} harness(es) failed: ${failed[*]}; inputs in $OUT/crashes/" >&2
  exit 1
fi
echo "fuzz: all harnesses clean"
