#!/usr/bin/env bash
# Whole-run benchmark. First the weekly tables of 100 driver counts x 2,000
# weeks (a report of some 200 MB): wall time and peak memory beside the time
# of copying a file of the same size (already in the page cache) into the
# same folder, plain ("cp") and flushed to disk ("cp+sync") as the run
# flushes its report before renaming it into place. Then the peak memory of
# runs whose memory must not grow with the weeks or the counts.
set -euo pipefail

binary=${1:-build-bench/staffplan}
runs=${RUNS:-3}
work=$(mktemp -d "${TMPDIR:-/tmp}/staffplan-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT

# $1 file, $2 counts, $3 weeks, $4 ShowTables, $5 report name
write_scenario() {
  {
    printf '[DATA]\r\n'
    printf 'Ежедневный спрос=10-2\t11-3\t12-5\t13-8\t14-11\t15-14\t16-16\t17-17\t18-16\t19-14\t20-11\t21-8\t22-6\t23-4\t24-3\t25-2\r\n'
    printf 'Предложение в будни=0-5\t1-10\t2-20\t3-25\t4-20\t5-12\t6-8\r\n'
    printf 'Предложение в выходные=0-30\t1-35\t2-20\t3-10\t4-5\r\n'
    printf 'Мин водителей=1\r\nМакс водителей=%s\r\nРасчетных недель=%s\r\n' "$2" "$3"
    printf 'Содержание водителя=2500\r\nСодержание наемника=3500\r\nНевыполненный заказ=5000\r\n'
    printf '[OPTIONS]\r\nВыводить таблицы=%s\r\nИмя файла=%s\r\n' "$4" "${5:-report.htm}"
  } | iconv -f utf-8 -t cp1251 > "$1"
}

# Best of $runs wall-clock seconds of a command run in $work.
best_seconds() {
  local best=""
  for _ in $(seq "$runs"); do
    local start end
    start=$(date +%s.%N)
    (cd "$work" && "$@") > /dev/null
    end=$(date +%s.%N)
    best=$(echo "$start $end $best" | awk '{t = $2 - $1; if ($3 == "" || t < $3) print t; else print $3}')
  done
  echo "$best"
}

# Peak resident memory in KiB of a command run in $work (a command ended
# by timeout still reports it, so its status is not the measure's). Without
# the figure the bench stops: a row of made-up zeros reads like a result.
peak_kib() {
  local report peak
  report=$(cd "$work" && /usr/bin/time -v "$@" 2>&1 >/dev/null) || true
  peak=$(awk -F: '/Maximum resident/ {print $2 + 0}' <<<"$report")
  if [[ -z "$peak" ]]; then
    echo "whole_run.sh: /usr/bin/time gave no peak memory for: $*" >&2
    printf '%s\n' "$report" | tail -5 >&2
    exit 1
  fi
  echo "$peak"
}

if [[ ! -x /usr/bin/time ]]; then
  echo "whole_run.sh: /usr/bin/time is missing: tools/install-prerequisites bench installs it" >&2
  exit 1
fi
abs_binary=$(realpath "$binary")
# Saves files the way the run does, for the statistics files' floor.
saver=${SAVER:-$(dirname "$abs_binary")/bench/staffplan_save_bytes}
if [[ ! -x "$saver" ]]; then
  echo "whole_run.sh: no $saver: build it with make bench, or name it in SAVER" >&2
  exit 1
fi

echo "== weekly tables, 100 counts x 2,000 weeks"
printf '%10s %8s %8s %8s %8s %12s %8s\n' "report MB" "run s" "cp s" "run/cp" "cp+sync" \
  "run/cp+sync" "peak MB"
write_scenario "$work/scenario.ini" 100 2000 1
run_s=$(best_seconds "$abs_binary" scenario.ini)
size=$(stat -c %s "$work/report.htm")
cp "$work/report.htm" "$work/source.htm"
cat "$work/source.htm" > /dev/null  # into the page cache
cp_s=$(best_seconds cp source.htm copy.htm)
sync_s=$(best_seconds sh -c 'cp source.htm copy.htm && sync copy.htm')
peak=$(peak_kib "$abs_binary" scenario.ini)
awk -v size="$size" -v run="$run_s" -v cp="$cp_s" -v sync="$sync_s" -v peak="$peak" 'BEGIN {
  printf "%10.1f %8.3f %8.3f %8.2f %8.3f %12.2f %8.1f\n", size / 1e6, run, cp, run / cp, sync,
    run / sync, peak / 1024
}'
rm -f "$work"/report.htm "$work"/source.htm "$work"/copy.htm

echo "== time and peak memory of whole runs"
printf '%-44s %8s %8s %10s\n' run "run s" "peak MB" "report MB"
measure() {  # $1 label, then write_scenario's $2..$5
  local label=$1
  shift
  write_scenario "$work/scenario.ini" "$@"
  local start end peak size
  start=$(date +%s.%N)
  peak=$(peak_kib timeout "${LIMIT:-20}" "$abs_binary" scenario.ini)
  end=$(date +%s.%N)
  size=$(stat -c %s "$work/report.htm" 2>/dev/null || echo 0)
  awk -v l="$label" -v s="$start" -v e="$end" -v p="$peak" -v z="$size" \
    'BEGIN { printf "%-44s %8.2f %8.1f %10.1f\n", l, e - s, p / 1024, z / 1e6 }'
  rm -f "$work"/report.htm
}
measure "1,000 counts x 200,000 weeks, no tables" 1000 200000 0
measure "100 counts x 5,000,000 weeks, no tables" 100 5000000 0
measure "1,000,000 counts x 100 weeks, no tables" 1000000 100 0
# Some 500 GB of tables: written to /dev/null and stopped after 10 s, well
# after its buffers are all in use.
LIMIT=10 measure "100 x 5,000,000 tables, /dev/null, first 10 s" 100 5000000 1 /dev/null

# The long-run analysis alone (--check --verbose): a million counts of the
# example tables, against reading and judging the same scenario (--check).
echo "== long-run analysis, 1,000,000 counts of the example tables"
printf '%-32s %8s %8s %8s\n' run "run s" "ratio" "peak MB"
write_scenario "$work/scenario.ini" 1000000 52 0
check_s=$(best_seconds "$abs_binary" --check scenario.ini)
analysis_s=$(best_seconds sh -c "'$abs_binary' --check --verbose scenario.ini 2>/dev/null")
check_peak=$(peak_kib "$abs_binary" --check scenario.ini)
analysis_peak=$(peak_kib "$abs_binary" --check --verbose scenario.ini)
awk -v c="$check_s" -v a="$analysis_s" -v cp="$check_peak" -v ap="$analysis_peak" 'BEGIN {
  printf "%-32s %8.3f %8.2f %8.1f\n", "--check (baseline)", c, 1, cp / 1024
  printf "%-32s %8.3f %8.2f %8.1f\n", "--check --verbose (long run)", a, a / c, ap / 1024
  printf "%-32s %8.3f\n", "long run alone, s", a - c
}'

# Tables whose frequencies add up far past 2^31 (a reported case): the long
# run's sums need 256 bits. The case as reported, then over wider ranges,
# each against --check of the same scenario.
write_large_scenario() {  # $1 file, $2 MinDrivers, $3 MaxDrivers
  {
    printf '[DATA]\r\n'
    printf 'Ежедневный спрос=7-2031984963\t10-1946455270\t7-974469046\t6-490128074\t10-1758821651\t10-521257453\t5-1416326347\t8-832046764\t8-271204196\t8-1833022190\t5-909310330\r\n'
    printf 'Предложение в будни=3-2126970112\t2-317049452\t0-405065807\t3-1333120591\t1-1629496392\t2-1686632806\t3-1697797218\r\n'
    printf 'Предложение в выходные=1-985024739\t0-660898012\t$FFFFFFFE-1541673871\r\n'
    printf 'Мин водителей=%s\r\nМакс водителей=%s\r\nРасчетных недель=1\r\n' "$2" "$3"
    printf 'Содержание водителя=0\r\nСодержание наемника=5795\r\nНевыполненный заказ=14860\r\n'
  } | iconv -f utf-8 -t cp1251 > "$1"
}
echo "== long-run analysis, large frequency totals (256-bit sums)"
printf '%-32s %8s %8s %8s %8s\n' run "run s" "check s" "ratio" "peak MB"
for range in "25 26" "1 1000" "1 1000000"; do
  read -r min max <<< "$range"
  write_large_scenario "$work/large.ini" "$min" "$max"
  check_s=$(best_seconds "$abs_binary" --check large.ini)
  analysis_s=$(best_seconds sh -c "'$abs_binary' --check --verbose large.ini 2>/dev/null")
  analysis_peak=$(peak_kib "$abs_binary" --check --verbose large.ini)
  awk -v l="--check --verbose, $min..$max" -v c="$check_s" -v a="$analysis_s" \
    -v ap="$analysis_peak" 'BEGIN {
    printf "%-32s %8.3f %8.3f %8.2f %8.1f\n", l, a, c, a / c, ap / 1024
  }'
done
rm -f "$work"/large.ini

# The statistics' files of a million counts, streamed as they are formed:
# each run against the same run without them, with its peak memory. The
# targets are 3x the time and 64 MiB. "floor s" is the time of saving files
# of the run's sizes as the run saves them (written together, then this file
# put in place before the report) and doing nothing else: what the disk
# alone takes. Its ratio, "floor x", against saving the report alone is what
# the bytes alone set the run apart by, on a disk whose writing is the bound.
echo "== statistics files, 1,000,000 counts x 100 weeks"
printf '%-28s %8s %8s %8s %10s %8s %8s\n' run "run s" ratio "peak MiB" "file MB" "floor s" \
  "floor x"
write_scenario "$work/scenario.ini" 1000000 100 0
configs=("" "--summary s.csv" "--summary s.json" "--html p.html")
# The size of config k's own file, 0 for the run without.
sizes=()
extra_size() {
  local extra=${configs[$1]}
  local file=${extra##* }
  if [[ -n "$extra" && -f "$work/$file" ]]; then stat -c %s "$work/$file"; else echo 0; fi
}
lesser() { echo "$1 ${2:-}" | awk '{print ($2 == "" || $1 < $2) ? $1 : $2}'; }
# Every run once a round, so that a slow minute of the machine weighs on
# all of them alike; the best round of each is kept. The floors come in
# rounds of their own after them: their files' writing and freeing would
# slow the runs that followed them.
best_s=()
for _ in $(seq "$runs"); do
  for k in "${!configs[@]}"; do
    # shellcheck disable=SC2086  # the options split into words
    t=$(runs=1 best_seconds "$abs_binary" --seed 1 ${configs[k]} scenario.ini)
    best_s[k]=$(lesser "$t" "${best_s[k]:-}")
    sizes[k]=$(extra_size "$k")
  done
done
report_size=$(stat -c %s "$work/report.htm")
floor_s=()
for _ in $(seq "$runs"); do
  for k in "${!configs[@]}"; do
    files=(floor.report "$report_size")
    ((sizes[k] > 0)) && files=("floor.$k" "${sizes[k]}" "${files[@]}")
    t=$(runs=1 best_seconds "$saver" "${files[@]}")
    floor_s[k]=$(lesser "$t" "${floor_s[k]:-}")
  done
done
for k in "${!configs[@]}"; do
  extra=${configs[k]}
  # shellcheck disable=SC2086
  peak=$(peak_kib "$abs_binary" --seed 1 $extra scenario.ini)
  awk -v l="${extra:-without}" -v r="${best_s[k]}" -v b="${best_s[0]}" -v p="$peak" \
    -v z="${sizes[k]}" -v f="${floor_s[k]}" -v fb="${floor_s[0]}" 'BEGIN {
    printf "%-28s %8.2f %8.2f %8.1f %10.1f %8.2f %8.2f\n", l, r, r / b, p / 1024, z / 1e6, f, f / fb
  }'
done
rm -f "$work"/s.csv "$work"/s.json "$work"/p.html "$work"/floor.*
