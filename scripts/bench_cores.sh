#!/usr/bin/env bash
# bench_cores.sh PROGRAM [benchmark options...]: runs one benchmark program twice, first pinned
# to two cores (taskset -c 0,1), then on every core, offscreen, each run's lines prefixed with
# the cores it had. The counters wall_ms, cpu_all_ms and cpu_window_ms of the programs that
# drive the main window are the window's wait, all threads' CPU and the window thread's CPU.
#   bash scripts/bench_cores.sh build/bench/bench_sheet_long --benchmark_filter=LongLine
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: $0 PROGRAM [benchmark options...]" >&2; exit 2; }
program=$1; shift
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
echo "== $program on 2 cores (taskset -c 0,1)"
taskset -c 0,1 "$program" "$@" 2>&1 | sed 's/^/[2 cores] /'
echo "== $program on $(nproc --all) cores"
taskset -c "0-$(($(nproc --all) - 1))" "$program" "$@" 2>&1 | sed "s/^/[$(nproc --all) cores] /"
