#!/usr/bin/env bash
# Times shiftsheet on a timesheet of 10 MB, written as bench/whole_process.sh writes days.txt,
# natively and as WebAssembly under Node (Node's start-up included), each the median of RUNS
# whole runs, and prints their ratio, which is to stay within 4.
#   web/tests/speed.sh NATIVE_SHIFTSHEET WASM_SHIFTSHEET
set -euo pipefail
runs=${RUNS:-9}
here=$(cd "$(dirname "$0")" && pwd)
native_program=$(realpath "$1")
wasm_program=$(realpath "$2")
# The WebAssembly program sees the current folder alone.
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cd "$folder"
sheet=days.txt
block=$'# day  hours\nMon    9:23-17:35 - 0:30\nTue    10:11am-6:17pm - 40m        # dentist at noon\nWed    8:00-12:00 12:30-17:00\n'
awk -v n=$((10000000 / ${#block})) -v block="$block" \
  'BEGIN { for (i = 0; i < n; i++) printf "%s", block }' >"$sheet"

# The median wall time, in milliseconds, of RUNS runs of the command given.
median_ms()
{
  local i start times=()
  for ((i = 0; i < runs; i++)); do
    start=$(date +%s%N)
    "$@" >/dev/null
    times+=($((($(date +%s%N) - start) / 1000000)))
  done
  printf '%s\n' "${times[@]}" | sort -n | sed -n "$((runs / 2 + 1))p"
}

cmp <("$native_program" "$sheet") <(node --no-warnings "$here/wasi_run.cjs" "$wasm_program" "$sheet")
native=$(median_ms "$native_program" "$sheet")
wasm=$(median_ms node --no-warnings "$here/wasi_run.cjs" "$wasm_program" "$sheet")
awk -v n="$native" -v w="$wasm" -v b="$(wc -c <"$sheet")" 'BEGIN {
  printf "%d bytes: native %d ms, WebAssembly under Node %d ms, %.2f times\n", b, n, w, w / n
  exit w > 4 * n }'
