#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz/) with clang and runs each one for a bounded time,
# starting from the seeds in fuzz/corpus/. Any crash fails the script and leaves its input
# in build/fuzz/crashes/.
#   bash scripts/fuzz.sh [seconds per target, default 12]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-12}"
cxx="$(command -v clang++-14 || command -v clang++ || true)"
if [ -z "$cxx" ]; then
  echo "fuzz: clang++ is missing (scripts/setup.sh installs clang-14 and libclang-rt-14-dev)" >&2
  exit 1
fi
out=build/fuzz
mkdir -p "$out/crashes"
if ! { cmake -S fuzz -B "$out" -DCMAKE_CXX_COMPILER="$cxx" && cmake --build "$out" -j"$(nproc)"; } >"$out/build.log" 2>&1; then
  tail -n 40 "$out/build.log" >&2
  exit 1
fi
for target in update_page utf8_to_gbk ini_reader swf_header; do
  mkdir -p "$out/corpus/$target"
  log="$out/$target.log"
  if ! "$out/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2560 -print_final_stats=1 \
      -artifact_prefix="$out/crashes/$target-" "$out/corpus/$target" "fuzz/corpus/$target" >"$log" 2>&1; then
    tail -n 40 "$log" >&2
    echo "fuzz: $target failed; its input is in $out/crashes/" >&2
    exit 1
  fi
  echo "fuzz: $target $(grep -E 'stat::number_of_executed_units' "$log" | awk '{print $2}') runs in ${seconds} s, no fault"
done
