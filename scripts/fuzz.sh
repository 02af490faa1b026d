#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer in build-fuzz, replays every seed of fuzz/corpus/,
# then fuzzes each target in turn for SECONDS (default 60) on a scratch copy of
# its seeds, so that new inputs never land in the repository. Fails on any crash,
# leak, timeout or out-of-memory; the input that caused it is kept in
# build-fuzz/artifacts/<target>/.
# Usage: scripts/fuzz.sh [seconds]   (FUZZ_BUILD_DIR overrides the build folder)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
build=${FUZZ_BUILD_DIR:-build-fuzz}
targets=(fuzz_mesh fuzz_lang fuzz_image fuzz_exif)
options=(-rss_limit_mb=2048 -timeout=10)

if [ ! -x /usr/bin/clang++ ] || ! ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
  echo "fuzz.sh needs clang with libFuzzer: apt-get install clang libclang-rt-14-dev" >&2
  exit 1
fi

CC=/usr/bin/clang CXX=/usr/bin/clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZP_FUZZ=ON -DZP_BUILD_TESTS=OFF -DZP_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --parallel 2 --target "${targets[@]}"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# The targets write each input to a file of their own private folder under TMPDIR.
export TMPDIR=$scratch
export QT_QPA_PLATFORM=offscreen

failed=0
summary=()
for target in "${targets[@]}"; do
  program=$build/fuzz/$target
  artifacts=$build/artifacts/$target
  mkdir -p "$artifacts" "$scratch/$target"
  cp fuzz/corpus/"$target"/* "$scratch/$target/"
  echo "== $target: replaying $(ls "fuzz/corpus/$target" | wc -l) seeds"
  if ! "$program" "${options[@]}" fuzz/corpus/"$target"/* >"$scratch/$target.replay" 2>&1; then
    cat "$scratch/$target.replay"
    echo "$target: a seed fails" >&2
    summary+=("$target: FAILED on a seed")
    failed=1
    continue
  fi
  echo "== $target: fuzzing for ${seconds} s"
  if "$program" "${options[@]}" -max_total_time="$seconds" -print_final_stats=1 \
      -artifact_prefix="$artifacts/" "$scratch/$target" >"$scratch/$target.log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$scratch/$target.log")
    summary+=("$target: ${runs:-?} runs in ${seconds} s")
  else
    tail -n 60 "$scratch/$target.log"
    echo "$target: failed; the input is in $artifacts/" >&2
    summary+=("$target: FAILED")
    failed=1
  fi
done
printf '%s\n' "${summary[@]}"
exit $failed
