#!/usr/bin/env bash
# Measures whole runs of shiftsum beside /bin/true given the very same arguments: the
# kernel's cost of starting any program with them. Prints, for each case, instructions
# (callgrind, exact), median wall time, and peak resident memory. Then measures the
# shiftsheet beside each shiftsum on timesheets of 10 KB, 10 MB and 20 MB written as
# days.txt is, and on 10 MB of each of the lines whose cost is bounded: instructions,
# instructions per byte, and peak memory.
#
#   bench/whole_process.sh                      builds the benchmark presets (g++ and clang++,
#                                               each with and without link-time
#                                               optimisation) and measures each program
#   bench/whole_process.sh path/to/shiftsum...  measures the programs given, and the
#                                               shiftsheet in the same folder
#   bench/whole_process.sh --sheets path/to/shiftsheet
#                                               measures that shiftsheet on the timesheets
#                                               alone, and builds nothing
set -euo pipefail

runs=${RUNS:-41}
true_program=/bin/true
source_dir=$(cd "$(dirname "$0")/.." && pwd)

programs=("$@")
sheet_programs=()
if [ "${1-}" = --sheets ]; then
  [ $# -eq 2 ] || { echo "usage: $0 --sheets path/to/shiftsheet" >&2; exit 2; }
  programs=()
  sheet_programs=("$2")
fi

tools=(valgrind /usr/bin/time)
[ ${#sheet_programs[@]} -gt 0 ] || tools+=(c++ cmake)
for tool in "${tools[@]}"; do
  command -v "$tool" >/dev/null || { echo "needs $tool" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if [ ${#sheet_programs[@]} -eq 0 ] && [ ${#programs[@]} -eq 0 ]; then
  for preset in bench bench-clang bench-no-lto bench-clang-no-lto; do
    (cd "$source_dir" && cmake --preset "$preset" >/dev/null &&
      cmake --build --preset "$preset" -j2 >/dev/null)
    programs+=("$source_dir/build-$preset/shiftsum")
  done
fi
if [ ${#programs[@]} -gt 0 ]; then
  timer=$work/spawn_timer
  c++ -O2 -o "$timer" "$source_dir/bench/spawn_timer.cpp"
fi
for program in "${programs[@]}"; do
  sheet_programs+=("$(dirname "$program")/shiftsheet")
done

# The expression of `count` one-minute terms joined by `operators` in turn, cut into
# arguments of 120,000 bytes, each below Linux's limit of 128 KiB a word; sets `args`.
make_args()
{
  local count=$1 operators=$2 expression="0:1" i
  local -a terms=()
  for ((i = 1; i < count; i++)); do
    terms+=("${operators:i%${#operators}:1}0:1")
  done
  expression+=$(printf '%s' "${terms[@]}")
  args=()
  for ((i = 0; i < ${#expression}; i += 120000)); do
    args+=("${expression:i:120000}")
  done
}

# Both measure a run whatever its status: a timesheet with faults exits 1.
instructions()
{
  { valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null || true; } |
    sed -n 's/.*refs: *//p' | tr -d ,
}

# Median wall time in microseconds, spawn to exit, timed by a small helper: hyperfine takes
# a command as one argument, which the kernel caps at 128 KiB, and a shell would add its
# own cost of copying the arguments to every run.
wall_us()
{
  "$timer" "$runs" "$@"
}

peak_kib()
{
  { /usr/bin/time -f '%M' "$@" 2>&1 >/dev/null || true; } | tail -1
}

measure()
{
  local name=$1 bytes=0 arg
  for arg in "${args[@]}"; do
    bytes=$((bytes + ${#arg}))
  done
  local si ti sw tw sm tm
  si=$(instructions "$program" "${args[@]}")
  ti=$(instructions "$true_program" "${args[@]}")
  sw=$(wall_us "$program" "${args[@]}")
  tw=$(wall_us "$true_program" "${args[@]}")
  sm=$(peak_kib "$program" "${args[@]}")
  tm=$(peak_kib "$true_program" "${args[@]}")
  printf '%-22s %9d %12d %12d %8s %8d %8d %6s %8d %8d\n' "$name" "$bytes" "$si" "$ti" \
    "$(awk -v i="$si" -v b="$bytes" 'BEGIN { if (b) printf "%.1f", i / b; else print "-" }')" \
    "$sw" "$tw" "$(awk -v s="$sw" -v t="$tw" 'BEGIN { printf "%.2f", s / t }')" "$sm" "$tm"
}

# A timesheet of about `bytes` bytes, a block of lines again and again: the README's days.txt,
# or the lines given; sets `sheet`.
make_sheet()
{
  local bytes=$1 block repeat
  block=$'# day  hours\nMon    9:23-17:35 - 0:30\nTue    10:11am-6:17pm - 40m        # dentist at noon\nWed    8:00-12:00 12:30-17:00\n'
  [ $# -lt 2 ] || block=$2$'\n'
  repeat=$((bytes / ${#block}))
  sheet=$work/sheet-$bytes-${#block}.txt
  awk -v n="$repeat" -v block="$block" 'BEGIN { for (i = 0; i < n; i++) printf "%s", block }' \
    >"$sheet"
}

# An awk calendar from Monday 2026-12-07 on: next_day() moves to the next real day, and iso()
# and day_name() give the day's date and name.
calendar='
function next_day(  last) {
  last = m == 2 ? 28 + (y % 4 == 0 && (y % 100 != 0 || y % 400 == 0)) : 30 + (m + (m > 7)) % 2
  w = (w + 1) % 7
  if (++d > last) { d = 1; if (++m > 12) { m = 1; y++ } }
}
function iso() { return sprintf("%04d-%02d-%02d", y, m, d) }
function day_name() { return substr("MonTueWedThuFriSatSun", 3 * w + 1, 3) }
BEGIN { y = 2026; m = 12; d = 7; w = 0 }'

# `count` lines of the given awk format, each with the date of the next day; prints them.
dated_lines()
{
  awk -v n="$1" -v format="$2" "$calendar"'
    BEGIN { for (i = 0; i < n; i++) { printf format "\n", iso(); next_day() } }'
}

# A timesheet of about `bytes` bytes, a day a line, of the shape
# `Mon 2026-12-07  (9:12,13:40) + (14:00,17:15) - 0:15   # site 12`: the name and date of each
# day in turn, and clocks and a break that vary, drawn from a fixed seed so that the sheet is
# the same on every machine and with every awk (the products stay below 2^53); sets `sheet`.
make_site_sheet()
{
  sheet=$work/site-$1.txt
  awk -v bytes="$1" "$calendar"'
    function draw(n) { x = (x * 69069 + 1) % 4294967296; return int(x / 65536) % n }
    function clock(t) { return sprintf("%d:%02d", int(t / 60), t % 60) }
    BEGIN {
      x = 31
      for (;;) {
        # The first clock from 7:00 to 9:59 and the others from 11:00 to 19:56, so that every
        # line is as long as the one above; each interval ends after it starts, and the second
        # starts after the first.
        a = 420 + draw(180); b = a + 240 + draw(60); c = b + 15 + draw(45); e = c + 150 + draw(90)
        line = sprintf("%s %s  (%s,%s) + (%s,%s) - 0:%02d   # site 12\n", day_name(), iso(),
          clock(a), clock(b), clock(c), clock(e), 5 + 5 * draw(10))
        if ((size += length(line)) > bytes)
          break
        printf "%s", line
        next_day()
      }
    }' >"$sheet"
}

# A Toggl Track detailed export of about `bytes` bytes, a row a day from 2026-12-07 on, its
# times with seconds that vary from a fixed seed, as make_site_sheet draws them; sets `sheet`.
make_toggl_sheet()
{
  sheet=$work/toggl-$1.csv
  awk -v bytes="$1" "$calendar"'
    function draw(n) { x = (x * 69069 + 1) % 4294967296; return int(x / 65536) % n }
    function clock(t) { return sprintf("%02d:%02d:%02d", int(t / 3600), int(t / 60) % 60, t % 60) }
    BEGIN {
      x = 31
      size = 0
      print "User,Email,Client,Project,Task,Description,Billable,Start date,Start time,End date,End time,Duration,Tags,Amount (USD)"
      for (;;) {
        a = 25200 + draw(10800); e = a + 3600 + draw(18000)
        line = sprintf("Ann,ann@example.org,Acme,Website,,\"Redesign, page %d\",Yes,%s,%s,%s,%s,%s,design,\n",
          draw(100), iso(), clock(a), iso(), clock(e), clock(e - a))
        if ((size += length(line)) > bytes)
          break
        printf "%s", line
        next_day()
      }
    }' >"$sheet"
}

# Measures shiftsheet on a timesheet, with the options after it; prints a row and sets
# `per_byte` and `peak`.
measure_sheet()
{
  local name=$1 file=$2 bytes si
  shift 2
  bytes=$(wc -c <"$file")
  si=$(instructions "$sheet_program" "$@" "$file")
  peak=$(peak_kib "$sheet_program" "$@" "$file")
  per_byte=$(awk -v i="$si" -v b="$bytes" 'BEGIN { printf "%.1f", i / b }')
  printf '%-22s %9d %12d %8s %8d\n' "$name" "$bytes" "$si" "$per_byte" "$peak"
}

for program in "${programs[@]}"; do
  printf '\n%s\n' "${program#"$source_dir"/}"
  printf '%-22s %9s %12s %12s %8s %8s %8s %6s %8s %8s\n' case bytes instr instr_true \
    instr/B wall_us true_us ratio peak_KiB true_KiB
  args=('(9:23,17:35)' - 0:30 + '(10:11,18:17)' - 0:40)
  measure worked-example
  make_args 225000 +-
  measure "225k terms, +/-"
  make_args 450000 +
  measure "450k terms, +"
  make_args 450000 +-
  measure "450k terms, +/-"
done

make_sheet 10000
small=$sheet
make_sheet 10000000
medium=$sheet
make_sheet 20000000
large=$sheet
# A natural line of a freelancer's, with its note after a # and without.
make_sheet 10000000 '2026-12-07  09:00-17:30 - 0:30  # Acme website'
natural=$sheet
make_sheet 10000000 '2026-12-07  09:00-17:30 - 0:30  Acme website'
natural_note=$sheet
# The natural line in French hours; and a short line of French hours, two intervals with " / "
# between them, whose many tokens cost more a byte.
make_sheet 10000000 '2026-12-07  9h-17h30 - 0h30  # Acme website'
french=$sheet
make_sheet 10000000 'lundi 7  9h-12h30 / 14h-18h'
french_short=$sheet
# A site worker's days; and a day's tag after its terms, over 28 days, read as a note's.
make_site_sheet 10000000
site=$sheet
make_sheet 10000000 "$(dated_lines 28 '%s  (9:00,17:30) - 0:30  @acme')"
tagged=$sheet
# Org clock lines under tagged headings, two a day over 28 days; and the same days as a
# timeclock file's i and o lines.
make_sheet 10000000 "$(awk "$calendar"'BEGIN {
  print "* Acme  :acme:"
  for (i = 0; i < 28; i++) {
    printf "** Website  :web:\n   CLOCK: [%s %s 09:00]--[%s %s 12:30] =>  3:30\n", iso(), day_name(), iso(), day_name()
    printf "   CLOCK: [%s %s 13:15]--[%s %s 17:45] =>  4:30\n", iso(), day_name(), iso(), day_name()
    next_day()
  } }')"
org=$sheet
make_sheet 10000000 "$(awk "$calendar"'BEGIN {
  for (i = 0; i < 28; i++) {
    day = iso(); gsub("-", "/", day)
    printf "i %s 09:00:00 acme:web  website\no %s 12:30:00\n", day, day
    printf "i %s 13:15:00 acme:web  website\no %s 17:45:00\n", day, day
    next_day()
  } }')"
timeclock=$sheet
make_toggl_sheet 10000000
toggl=$sheet
for sheet_program in "${sheet_programs[@]}"; do
  printf '\n%s\n' "${sheet_program#"$source_dir"/}"
  printf '%-22s %9s %12s %8s %8s\n' case bytes instr instr/B peak_KiB
  measure_sheet "10 KB timesheet" "$small"
  small_peak=$peak
  measure_sheet "10 MB timesheet" "$medium"
  medium_per_byte=$per_byte
  medium_peak=$peak
  measure_sheet "20 MB timesheet" "$large"
  large_per_byte=$per_byte
  large_peak=$peak
  measure_sheet "10 MB natural lines" "$natural"
  measure_sheet "... --by day --format csv" "$natural" --by day --format csv
  measure_sheet "... without # (a note)" "$natural_note"
  measure_sheet "... in French hours" "$french"
  measure_sheet "10 MB lundi 9h-12h30 / ..." "$french_short"
  measure_sheet "10 MB site days" "$site"
  measure_sheet "10 MB @acme, day csv" "$tagged" --by day --format csv
  measure_sheet "10 MB org clock lines" "$org"
  measure_sheet "... --by tag" "$org" --by tag
  measure_sheet "10 MB timeclock" "$timeclock"
  measure_sheet "10 MB Toggl export" "$toggl"
  per_byte=$large_per_byte
  peak=$large_peak
  awk -v a="$medium_per_byte" -v b="$per_byte" -v p="$medium_peak" -v q="$peak" -v s="$small_peak" \
    'BEGIN { printf "20 MB costs %.3f times 10 MB a byte; peak memory over the 10 KB run: %d KiB at 10 MB, %d KiB at 20 MB\n", b / a, p - s, q - s }'
done
