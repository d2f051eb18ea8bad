#!/usr/bin/env bash
# Builds the fuzz targets (preset "fuzz": clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for SECONDS seconds, starting from its kept corpus in
# fuzz/corpus/<target>/ and the sample games. Any crash, sanitizer report, leak, or input that
# takes more than 5 seconds fails the script; the input is left in build/fuzz-run/artifacts/.
# New inputs found go to build/fuzz-run/corpus/<target>/, which later runs start from as well.
#
#     fuzz/run.sh SECONDS [TARGET ...]
set -euo pipefail

if [ $# -lt 1 ] || ! [[ $1 =~ ^[0-9]+$ ]]; then
    echo "usage: fuzz/run.sh SECONDS [TARGET ...]" >&2
    exit 2
fi
seconds=$1
shift
cd "$(dirname "$0")/.."

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    # Every target that fuzz/CMakeLists.txt declares.
    mapfile -t targets < <(sed -n 's/^add_fuzz_target(\([a-z0-9_]*\))$/\1/p' fuzz/CMakeLists.txt)
fi

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target "${targets[@]}"

# Freed memory is not handed back to the system every few seconds: on a busy machine that
# madvise call alone once took longer than the 5-second limit and was reported as a time-out.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}allocator_release_to_os_interval_ms=-1"

work=build/fuzz-run
mkdir -p "$work/artifacts" "$work/logs"
failed=()
for target in "${targets[@]}"; do
    corpus="$work/corpus/$target"
    seeds="$work/seeds/$target"
    mkdir -p "$corpus" "$seeds"
    # The booter disk images of the sample games are seeds as they are (360 KB each, too large
    # to keep twice in the repository).
    if [ "$target" = fuzz_booter_images ]; then
        for image in examples/booter-*/DISK1.IMG; do
            cp "$image" "$seeds/$(basename "$(dirname "$image")")"
        done
    fi
    log="$work/logs/$target.log"
    echo "== $target: $seconds s"
    # -close_fd_mask=2 silences the tools' own messages; libFuzzer and the sanitizers keep
    # reporting on a copy of standard error.
    status=0
    "build/fuzz/fuzz/$target" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 \
        -close_fd_mask=2 -print_final_stats=1 -artifact_prefix="$work/artifacts/$target-" \
        "$corpus" "fuzz/corpus/$target" "$seeds" >"$log" 2>&1 || status=$?
    grep -E "DONE|stat::number_of_executed_units|stat::average_exec_per_sec" "$log" || true
    if [ $status -ne 0 ] || grep -qE "ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error:" "$log"; then
        echo "$target FAILED (status $status); see $log:"
        grep -E -A20 "ERROR:|runtime error:" "$log" | head -40 || true
        failed+=("$target")
    fi
done

if [ ${#failed[@]} -gt 0 ]; then
    echo "failed: ${failed[*]}"
    exit 1
fi
echo "all ${#targets[@]} fuzz targets ran $seconds s each without a fault"
