#!/usr/bin/env bash
# Runs every fuzz target built in BUILD_DIR: first each of its regression
# inputs once (fuzz/regressions/<target>/), then fuzzing for SECONDS from its
# seed corpus (fuzz/corpus/<target>/, copied: the committed seeds stay as
# they are). A crash, a leak or an input slower than 10 s fails the run and
# says how to reproduce it; its input is left in BUILD_DIR/fuzz-crashes/.
#
#     bash fuzz/run.sh BUILD_DIR [SECONDS]
set -euo pipefail

build=$(cd "${1:?usage: fuzz/run.sh BUILD_DIR [SECONDS]}" && pwd)
seconds=${2:-60}
here=$(cd "$(dirname "$0")" && pwd)
crashes="$build/fuzz-crashes"
mkdir -p "$crashes"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The targets chdir into scratch directories: every path given is absolute.
status=0
for source in "$here"/fuzz_*.cpp; do
  target=$(basename "$source" .cpp)
  exe="$build/$target"
  if [ ! -x "$exe" ]; then
    echo "fuzz: $exe is missing (make fuzz builds it)" >&2
    exit 1
  fi

  # Each regression input on its own, so that a failure names its file.
  inputs=0 failed=0
  for input in "$here/regressions/$target"/*; do
    [ -f "$input" ] || continue
    inputs=$((inputs + 1))
    if ! "$exe" -timeout=10 "$input" > "$work/regression.log" 2>&1; then
      tail -n 40 "$work/regression.log" >&2
      echo "fuzz: $target fails on a regression input; reproduce with:" >&2
      echo "  $exe $input" >&2
      failed=1
    fi
  done
  echo "== $target: $inputs regression inputs"
  if [ $failed -ne 0 ]; then
    status=1
    continue
  fi

  echo "== $target: fuzzing for ${seconds} s"
  mkdir -p "$work/$target"
  cp "$here/corpus/$target"/* "$work/$target/"
  if ! "$exe" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
      -artifact_prefix="$crashes/$target-" "$work/$target" > "$work/$target.log" 2>&1; then
    tail -n 60 "$work/$target.log" >&2
    found=$(ls -t "$crashes/$target-"* 2>/dev/null | head -n 1 || true)
    echo "fuzz: $target found a fault; reproduce with:" >&2
    echo "  $exe ${found:-<the input named above>}" >&2
    echo "then fix it and keep the input in fuzz/regressions/$target/" >&2
    status=1
    continue
  fi
  grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' "$work/$target.log" || true
done
exit $status
