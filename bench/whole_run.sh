#!/usr/bin/env bash
# Whole-run benchmark: a large scenario (100 driver counts x 2,000 weeks)
# with and without the weekly tables. Reports wall time, peak memory and
# report megabytes per second, beside the time of copying a file of the same
# size (already in the page cache) into the same folder: the write limit of
# this machine. The run flushes its report to disk before it renames it into
# place, so the copy is also timed with the same flush ("cp+sync").
set -euo pipefail

binary=${1:-build-bench/staffplan}
runs=${RUNS:-3}
work=$(mktemp -d "${TMPDIR:-/tmp}/staffplan-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT

write_scenario() {  # $1 file, $2 ShowTables
  {
    printf '[DATA]\r\n'
    printf 'Ежедневный спрос=10-2\t11-3\t12-5\t13-8\t14-11\t15-14\t16-16\t17-17\t18-16\t19-14\t20-11\t21-8\t22-6\t23-4\t24-3\t25-2\r\n'
    printf 'Предложение в будни=0-5\t1-10\t2-20\t3-25\t4-20\t5-12\t6-8\r\n'
    printf 'Предложение в выходные=0-30\t1-35\t2-20\t3-10\t4-5\r\n'
    printf 'Мин водителей=1\r\nМакс водителей=100\r\nРасчетных недель=2000\r\n'
    printf 'Содержание водителя=2500\r\nСодержание наемника=3500\r\nНевыполненный заказ=5000\r\n'
    printf '[OPTIONS]\r\nВыводить таблицы=%s\r\nИмя файла=report.htm\r\n' "$2"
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

peak_kib() {
  (cd "$work" && /usr/bin/time -v "$@" 2>&1 >/dev/null) | awk -F: '/Maximum resident/ {print $2 + 0}'
}

abs_binary=$(realpath "$binary")
printf '%-12s %10s %8s %8s %8s %8s %12s %8s\n' tables "report MB" "run s" "cp s" "run/cp" \
  "cp+sync" "run/cp+sync" "peak MB"
for tables in 1 0; do
  write_scenario "$work/scenario.ini" "$tables"
  run_s=$(best_seconds "$abs_binary" scenario.ini)
  size=$(stat -c %s "$work/report.htm")
  cp "$work/report.htm" "$work/source.htm"
  cat "$work/source.htm" > /dev/null  # into the page cache
  cp_s=$(best_seconds cp source.htm copy.htm)
  sync_s=$(best_seconds sh -c 'cp source.htm copy.htm && sync copy.htm')
  peak=$(peak_kib "$abs_binary" scenario.ini)
  awk -v t="$tables" -v size="$size" -v run="$run_s" -v cp="$cp_s" -v sync="$sync_s" \
      -v peak="$peak" 'BEGIN {
    printf "ShowTables=%-2s %10.1f %8.3f %8.3f %8.2f %8.3f %12.2f %8.1f\n", t, size / 1e6, run, cp,
      run / cp, sync, run / sync, peak / 1024
    printf "              report %.0f MB/s\n", size / 1e6 / run
  }'
  rm -f "$work"/report.htm "$work"/source.htm "$work"/copy.htm
done
