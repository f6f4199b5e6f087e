#!/usr/bin/env bash
# Builds the libFuzzer targets (`make fuzz`) and runs each for SECONDS.
#
#   fuzz/run.sh SECONDS [TARGET...]     every target when none is named
#
# Each target starts from its seed corpus in fuzz/corpus/<target>/, which is
# only read; what the run adds goes to a scratch corpus in
# fuzz/work/<target>/corpus/, and a failing input is saved in
# fuzz/work/<target>/ with the log beside it. Set FUZZ_NO_BUILD=1 to skip the
# build. The exit status is 1 when any target found something.
set -uo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."

if [[ $# -lt 1 || ! "$1" =~ ^[0-9]+$ ]]; then
  echo "usage: fuzz/run.sh SECONDS [TARGET...]" >&2
  exit 2
fi
seconds=$1
shift
targets=("$@")
if ((${#targets[@]} == 0)); then
  targets=(int_text_fuzz double_text_fuzz freq_text_fuzz ini_file_fuzz scenario_fuzz history_fuzz
    command_line_fuzz records_beside_fuzz base_fuzz)
fi

# Longest input each target is given.
max_len() {
  case "$1" in
    int_text_fuzz) echo 128 ;;
    double_text_fuzz) echo 8 ;;
    command_line_fuzz) echo 1024 ;;
    *) echo 8192 ;;
  esac
}

if [[ "${FUZZ_NO_BUILD:-}" != 1 ]]; then
  make fuzz || { echo "fuzz build failed" >&2; exit 1; }
fi

status=0
for target in "${targets[@]}"; do
  binary=build-fuzz/fuzz/$target
  seeds=fuzz/corpus/$target
  work=fuzz/work/$target
  log=$work/fuzz.log
  if [[ ! -x "$binary" || ! -d "$seeds" ]]; then
    echo "$target: no such target" >&2
    status=1
    continue
  fi
  mkdir -p "$work/corpus"
  rm -f "$work"/crash-* "$work"/leak-* "$work"/timeout-* "$work"/oom-* "$work"/slow-unit-*

  "$binary" -max_total_time="$seconds" -max_len="$(max_len "$target")" -timeout=10 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$work/" \
    "$work/corpus" "$seeds" >"$log" 2>&1
  result=$?

  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  if [[ -z "$executions" ]]; then  # a crash cuts the final statistics short
    executions=$(grep -o '^#[0-9]*' "$log" | tail -n 1 | tr -d '#')
  fi
  found=$(find "$work" -maxdepth 1 -type f \( -name 'crash-*' -o -name 'leak-*' \
    -o -name 'timeout-*' -o -name 'oom-*' \) | sort)
  if [[ $result -eq 0 && -z "$found" ]]; then
    printf '%-16s %10s executions in %ss, nothing found\n' "$target" "${executions:-?}" "$seconds"
  else
    printf '%-16s %10s executions, FOUND a failure (exit status %d); log: %s\n' \
      "$target" "${executions:-?}" "$result" "$log"
    for input in $found; do
      echo "  input: $input   (reproduce: $binary $input)"
    done
    grep -a -m 5 -E '^==[0-9]+==ERROR|check failed|runtime error|^  [^ ]' "$log" | sed 's/^/  /'
    status=1
  fi
done
exit $status
