#!/usr/bin/env bash
# Runs every fuzz target built in BUILD_DIR, all side by side on the cores
# (nproc, or FUZZ_JOBS): for each target, first each of its regression
# inputs once (fuzz/regressions/<target>/), then fuzzing from its seed
# corpus (fuzz/corpus/<target>/, copied: the committed seeds stay as they
# are) for SECONDS of a core. With more targets than cores they share them
# and fuzz for longer, SECONDS x targets / cores, so that no core idles
# while the last of them runs alone. A crash, a leak or an input slower
# than 10 s fails the run and says how to reproduce it; its input is left in
# BUILD_DIR/fuzz-crashes/.
#
#     bash fuzz/run.sh BUILD_DIR [SECONDS]
set -euo pipefail

build=$(cd "${1:?usage: fuzz/run.sh BUILD_DIR [SECONDS]}" && pwd)
seconds=${2:-60}
jobs=${FUZZ_JOBS:-$(nproc 2>/dev/null || echo 1)}
here=$(cd "$(dirname "$0")" && pwd)
crashes="$build/fuzz-crashes"
mkdir -p "$crashes"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

targets=()
for source in "$here"/fuzz_*.cpp; do
  target=$(basename "$source" .cpp)
  if [ ! -x "$build/$target" ]; then
    echo "fuzz: $build/$target is missing (make fuzz builds it)" >&2
    exit 1
  fi
  targets+=("$target")
done

# One target from start to end; what it says goes to $work/<target>.out,
# and its status to $work/<target>.status. The targets chdir into scratch
# directories: every path given is absolute.
fuzz_one() {
  local target=$1 exe="$build/$1" out="$work/$1.out"
  local inputs=0 failed=0 input
  # Each regression input on its own, so that a failure names its file.
  for input in "$here/regressions/$target"/*; do
    [ -f "$input" ] || continue
    inputs=$((inputs + 1))
    if ! "$exe" -timeout=10 "$input" > "$work/$target.regression.log" 2>&1; then
      tail -n 40 "$work/$target.regression.log"
      echo "fuzz: $target fails on a regression input; reproduce with:"
      echo "  $exe $input"
      failed=1
    fi
  done >> "$out"
  echo "== $target: $inputs regression inputs" >> "$out"
  if [ $failed -ne 0 ]; then
    echo 1 > "$work/$target.status"
    return
  fi

  echo "== $target: fuzzing for ${wall} s" >> "$out"
  mkdir -p "$work/$target"
  cp "$here/corpus/$target"/* "$work/$target/"
  if ! "$exe" -max_total_time="$wall" -timeout=10 -print_final_stats=1 \
      -artifact_prefix="$crashes/$target-" "$work/$target" > "$work/$target.log" 2>&1; then
    {
      tail -n 60 "$work/$target.log"
      local found
      found=$(ls -t "$crashes/$target-"* 2>/dev/null | head -n 1 || true)
      echo "fuzz: $target found a fault; reproduce with:"
      echo "  $exe ${found:-<the input named above>}"
      echo "then fix it and keep the input in fuzz/regressions/$target/"
    } >> "$out"
    echo 1 > "$work/$target.status"
    return
  fi
  grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' "$work/$target.log" >> "$out" || true
  echo 0 > "$work/$target.status"
}

wall=$seconds
if [ "${#targets[@]}" -gt "$jobs" ]; then
  wall=$(((seconds * ${#targets[@]} + jobs - 1) / jobs))
fi
echo "fuzz: ${#targets[@]} targets side by side on $jobs cores, ${seconds} s of a core each (${wall} s)"
for target in "${targets[@]}"; do
  fuzz_one "$target" &
done
wait

# Each target's report in turn: a failure on standard error.
status=0
for target in "${targets[@]}"; do
  if [ "$(cat "$work/$target.status" 2>/dev/null)" = 0 ]; then
    cat "$work/$target.out"
  else
    cat "$work/$target.out" >&2
    echo "fuzz: $target failed" >&2
    status=1
  fi
done
exit $status
