#!/usr/bin/env bash
# End-to-end checks of the Windows executable under Wine: the runs a user on
# Windows makes, each judged by its exit status, standard error and the files
# it leaves. Where both builds must agree, the Linux build runs the same case.
#
#   tests/windows/run.sh [WINDOWS_EXE [LINUX_EXE]]
#
# Defaults: build-windows/staffplan.exe (make windows) and build/staffplan
# (make test). Wine's prefix lives in a temporary folder removed at the end;
# one wineserver serves every run.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
exe=$(realpath "${1:-$root/build-windows/staffplan.exe}")
linux=$(realpath "${2:-$root/build/staffplan}")
wine=$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
[[ -x $wine ]] || { echo "Wine is missing (apt-get install wine64)" >&2; exit 1; }

work=$(mktemp -d)
export WINEPREFIX=$work/prefix WINEDEBUG=-all
# No Mono or Gecko download prompts while the prefix is made.
export WINEDLLOVERRIDES="mscoree,mshtml="
# Wine reads the command line's bytes in the locale's encoding.
export LC_ALL=C.UTF-8
finish() {
  "$wineserver" -k 2>/dev/null || true
  rm -rf "$work"
}
trap finish EXIT

failures=0
passed=0
fail() {
  echo "FAIL: $case_name: $*"
  failures=$((failures + 1))
  case_ok=0
}
begin() {
  case_name=$1
  case_ok=1
  dir=$work/$2
  mkdir -p "$dir"
}
end() {
  if ((case_ok)); then
    echo "ok: $case_name"
    passed=$((passed + 1))
  fi
}

now() { date +%s%N; }
seconds() { awk -v ns="$1" 'BEGIN { printf "%.2f", ns / 1e9 }'; }

# Runs the Windows executable in $dir with the given arguments; sets status,
# and leaves standard error in $dir/stderr.
run_win() {
  status=0
  (cd "$dir" && "$wine" "$exe" "$@" >"$dir/stdout" 2>"$dir/stderr") || status=$?
}
run_linux() {
  status=0
  (cd "$dir" && "$linux" "$@" >"$dir/stdout" 2>"$dir/stderr") || status=$?
}

# A windows-1251 scenario: the example with the given keys replaced, each
# "key=value" in UTF-8 here.
scenario() {
  local out=$1
  shift
  local text
  text=$(iconv -f cp1251 -t utf-8 "$root/examples/scenario.ini")
  for setting in "$@"; do
    local key=${setting%%=*}
    text=$(printf '%s\n' "$text" | awk -v key="$key" -v line="$setting" -F= \
      '$1 == key { print line "\r"; next } { print }')
  done
  printf '%s\n' "$text" | iconv -f utf-8 -t cp1251 >"$out"
}

expect_status() { [[ $status == "$1" ]] || fail "exit status $status, expected $1"; }
expect_stderr() {
  local got
  got=$(cat "$dir/stderr")
  [[ $got == "$1" ]] || fail "standard error: [$got], expected [$1]"
}
expect_no_temporary() {
  local left
  left=$(find "$dir" -maxdepth 1 -name '.*.tmp')
  [[ -z $left ]] || fail "temporary file left: $left"
}
expect_same() { cmp -s "$1" "$2" || fail "$(basename "$2") differs from $(basename "$1")"; }
# Runs both builds in $dir with the same arguments; they must agree on the
# exit status and on every byte of standard output and standard error.
# Leaves the Windows run's status and files.
run_both() {
  run_linux "$@"
  local linux_status=$status
  mv "$dir/stdout" "$dir/linux-stdout"
  mv "$dir/stderr" "$dir/linux-stderr"
  run_win "$@"
  [[ $status == "$linux_status" ]] || fail "exit status $status, the Linux build's $linux_status"
  expect_same "$dir/linux-stdout" "$dir/stdout"
  expect_same "$dir/linux-stderr" "$dir/stderr"
}
# The letters of output.htm's attributes in $dir, as Windows' attrib shows them.
attributes() { (cd "$dir" && "$wine" cmd /c attrib output.htm 2>/dev/null | cut -c1-12 | tr -d ' \r'); }
# The Windows path Wine shows for a Unix path: drive Z: is the root.
windows_path() { local p="Z:$1"; echo "${p//\//\\}"; }

# The report's own sums: every count's total is the sum of its weekly totals,
# the counts run from the lowest to the highest studied, each with all its
# weeks, every line ends with CR LF, and the best count has the least total.
check_report() {
  local report=$1 low=$2 high=$3 weeks=$4
  iconv -f cp1251 -t utf-8 "$report" | awk -v low="$low" -v high="$high" -v weeks="$weeks" '
    !/\r$/ { problem = "line " NR " does not end with CR LF" }
    { sub(/\r$/, "") }
    /^<B>Расчетное количество водителей: / {
      n = $0; gsub(/[^0-9-]/, "", n)
      if (n != low + blocks) problem = "block for " n " where " low + blocks " belongs"
      blocks++; sum = 0; seen = 0
    }
    /Общие затраты в неделю<BR>/ {
      v = $0; sub(/.*<TD>/, "", v); sub(/<BR>.*/, "", v); sum += v; seen++
    }
    /^Общие затраты за все недели: / {
      t = $0; sub(/.*: /, "", t)
      if (t != sum) problem = "count " n ": total " t ", weeks add up to " sum
      if (seen != weeks) problem = "count " n ": " seen " weeks"
      if (blocks == 1 || t + 0 < best_total) { best_total = t + 0; best = n }
    }
    /^Оптимальное количество постоянных водителей: / {
      b = $0; gsub(/<[^>]*>/, "", b); sub(/.*: /, "", b); named = b
    }
    END {
      if (blocks != high - low + 1) problem = blocks " blocks"
      if (named != best) problem = "best count " named ", least total at " best
      if (problem != "") { print problem; exit 1 }
    }' || fail "report $(basename "$report") inconsistent"
}

# --- Start-up ---------------------------------------------------------------
# One server for every run, started before the first; the first start makes
# the prefix, later ones find it and the server running.
mkdir -p "$WINEPREFIX" "$work/start"
"$wineserver" -p
t0=$(now)
(cd "$work/start" && "$wine" "$exe" >/dev/null 2>&1) || true
t1=$(now)
runs=5
for ((i = 0; i < runs; i++)); do
  (cd "$work/start" && "$wine" "$exe" >/dev/null 2>&1) || true
done
t2=$(now)
for ((i = 0; i < runs; i++)); do
  (cd "$work/start" && "$linux" >/dev/null 2>&1) || true
done
t3=$(now)
echo "wine start-up: first run $(seconds $((t1 - t0))) s (makes the prefix);" \
  "later runs $(seconds $(((t2 - t1) / runs))) s each" \
  "(Linux build: $(seconds $(((t3 - t2) / runs))) s)"

# --- Cases ------------------------------------------------------------------
# What a failure that leaves the older report in place says after its line.
kept="staffplan: note: the older report 'output.htm' is kept"
begin "the bundled example" example
cp "$root/examples/scenario.ini" "$dir/"
# A seed whose run agrees with the long run: nothing to warn of.
run_win --seed 1 scenario.ini
expect_status 0
expect_stderr ""
[[ ! -s $dir/stdout ]] || fail "standard output not empty"
check_report "$dir/output.htm" 8 20 52
expect_no_temporary
end

begin "a fixed seed gives the Linux build's bytes" seed
cp "$root/examples/scenario.ini" "$dir/"
run_linux --seed 12345 scenario.ini
mv "$dir/output.htm" "$dir/linux-first.htm" 2>/dev/null || true
run_linux --seed 12345 scenario.ini
if [[ $status != 0 ]]; then
  echo "skipped: $case_name (the Linux build does not accept --seed yet)"
elif ! cmp -s "$dir/linux-first.htm" "$dir/output.htm"; then
  echo "skipped: $case_name (the Linux build does not yet draw from the seed it is given)"
else
  mv "$dir/output.htm" "$dir/linux.htm"
  run_win --seed 12345 scenario.ini
  expect_status 0
  expect_same "$dir/linux.htm" "$dir/output.htm"
  end
fi

begin "the rejection note replaces an older report" note
cp "$work/example/output.htm" "$dir/output.htm"
scenario "$dir/rejected.ini" "Мин водителей=20"
run_linux rejected.ini
mv "$dir/output.htm" "$dir/linux-note.htm"
mv "$dir/stderr" "$dir/linux-stderr"
cp "$work/example/output.htm" "$dir/output.htm"
run_win rejected.ini
expect_status 1
# The reason, in the same words and bytes as on Linux.
grep -q '^rejected.ini:[0-9]*: error: ' "$dir/stderr" || fail "no reason: $(cat "$dir/stderr")"
expect_same "$dir/linux-stderr" "$dir/stderr"
[[ $(stat -c %s "$dir/output.htm") == 25 ]] || fail "note of $(stat -c %s "$dir/output.htm") bytes"
expect_same "$dir/linux-note.htm" "$dir/output.htm"
expect_no_temporary
end

begin "a table conversion failure keeps the older report" convert
cp "$work/example/output.htm" "$dir/output.htm"
scenario "$dir/bad.ini" "Предложение в выходные=0-3	1-2	2-2x"
run_linux bad.ini
mv "$dir/stderr" "$dir/linux-stderr"
run_win bad.ini
expect_status 1
# The fatal line first and exact; the note that follows it as on Linux.
[[ $(head -n 1 "$dir/stderr") == "staffplan: EConvertError: '2x' is not a valid integer value." ]] ||
  fail "first line of standard error: $(head -n 1 "$dir/stderr")"
expect_same "$dir/linux-stderr" "$dir/stderr"
expect_same "$work/example/output.htm" "$dir/output.htm"
expect_no_temporary
end

begin "a Cyrillic scenario path and report name" cyrillic
mkdir -p "$dir/Сценарии"
scenario "$dir/Сценарии/сценарий Ёлки.ini" "Имя файла=отчёт №1.htm"
run_win --seed 1 "Сценарии\\сценарий Ёлки.ini"
expect_status 0
expect_stderr ""
[[ -f "$dir/отчёт №1.htm" ]] || fail "no file \"отчёт №1.htm\": $(ls "$dir")"
check_report "$dir/отчёт №1.htm" 8 20 52
end

begin "a read-only older report is refused and kept" readonly
cp "$work/example/output.htm" "$dir/output.htm"
chmod a-w "$dir/output.htm"
cp "$root/examples/scenario.ini" "$dir/"
run_win scenario.ini
expect_status 1
expect_stderr "staffplan: EFCreateError: Cannot create file \"$(windows_path "$dir/output.htm")\". Access denied.
$kept
staffplan: note: this user may not write 'output.htm' there: run staffplan from a folder of your own (give the scenario's path from there), or set \"Имя файла\" in the scenario to a place you may write"
expect_same "$work/example/output.htm" "$dir/output.htm"
expect_no_temporary
end

# Wine keeps the system attribute (not the hidden one, which it derives from
# a leading dot); attrib is Wine's own.
begin "a replaced report keeps its attributes" attributes
cp "$work/example/output.htm" "$dir/output.htm"
cp "$root/examples/scenario.ini" "$dir/"
(cd "$dir" && "$wine" cmd /c attrib +s output.htm >/dev/null 2>&1)
before=$(attributes)
run_win scenario.ini
expect_status 0
after=$(attributes)
[[ $before == *S* && $after == "$before" ]] || fail "attributes $before before, $after after"
cmp -s "$work/example/output.htm" "$dir/output.htm" && fail "the report was not replaced"
end

begin "a report name in a missing folder" missing
scenario "$dir/s.ini" "Имя файла=нет\\отчет.htm"
run_win s.ini
expect_status 1
expect_stderr "staffplan: EFCreateError: Cannot create file \"$(windows_path "$dir/нет/отчет.htm")\". Path not found."
stray=$(find "$dir" -mindepth 1 -not -name s.ini -not -name 'std*')
[[ -z $stray ]] || fail "stray files: $stray"
end

# Every count's total is kept: 34 GB for all the counts an integer holds,
# more than the machines this runs on have; checked before the disk's room.
begin "a run too large for the memory keeps the older report" memory
cp "$work/example/output.htm" "$dir/output.htm"
scenario "$dir/huge.ini" "Мин водителей=-2147483647" "Макс водителей=2147483647"
run_win huge.ini
expect_status 1
expect_stderr "staffplan: EOutOfMemory: Out of memory.
$kept"
expect_same "$work/example/output.htm" "$dir/output.htm"
expect_no_temporary
end

# The disk's free bytes as the system counts them for an unprivileged user,
# against df's look just before; others may write to the same disk meanwhile.
begin "a report too large for its disk keeps the older report" room
cp "$work/example/output.htm" "$dir/output.htm"
scenario "$dir/long.ini" "Расчетных недель=2000000000"
df_free=$(df -B1 --output=avail "$dir" | tail -n 1 | tr -d ' ')
# Without the check the run would fill the disk for hours.
status=0
(cd "$dir" && timeout 120 "$wine" "$exe" long.ini >"$dir/stdout" 2>"$dir/stderr") || status=$?
expect_status 1
prefix="staffplan: EFCreateError: Cannot create file \"$(windows_path "$dir/output.htm")\"."
prefix+=" Not enough free space: the report needs at least 22828.0 GB (22828000002970 bytes), "
got=$(head -n 1 "$dir/stderr")
[[ $(tail -n +2 "$dir/stderr") == "$kept" ]] || fail "after the failure: $(tail -n +2 "$dir/stderr")"
free=${got#"$prefix"}
free=${free%" bytes) are free."}
free=${free##*"("}
if [[ $free == "$got" || ! $free =~ ^[0-9]+$ ]]; then
  fail "standard error: [$got]"
elif ((free > df_free + (256 << 20) || free + (256 << 20) < df_free)); then
  fail "$free bytes free, df says $df_free"
fi
expect_same "$work/example/output.htm" "$dir/output.htm"
expect_no_temporary
end

begin "the version on standard output" version
run_both --version
expect_status 0
[[ -s $dir/stdout ]] || fail "no version printed"
end

begin "a usage error exits 2" usage
cp "$root/examples/scenario.ini" "$dir/"
run_both --seed x scenario.ini
expect_status 2
[[ ! -e $dir/output.htm ]] || fail "a report was written"
end

# Names that reach one file are found by the file's identity on the volume:
# Windows finds a name in any letter case, as it finds a hard link.
begin "names of one file are refused before anything is touched" clash
scenario "$dir/s.ini" "Имя файла=S.INI"
cp "$dir/s.ini" "$dir/before.ini"
run_win s.ini
expect_status 1
expect_stderr "staffplan: EFCreateError: Cannot create file \"$(windows_path "$dir/S.INI")\". It is also the scenario file."
expect_same "$dir/before.ini" "$dir/s.ini"
echo older >"$dir/a.csv"
ln "$dir/a.csv" "$dir/hard.html"
for page in A.CSV hard.html; do
  run_win --summary a.csv --html "$page" before.ini
  expect_status 2
  [[ $(head -n1 "$dir/stderr") == "staffplan: error: --summary 'a.csv' and --html '$page' are one file; give each its own" ]] ||
    fail "standard error: $(cat "$dir/stderr")"
done
[[ $(cat "$dir/a.csv") == older && ! -e $dir/output.htm ]] || fail "a file was touched"
end

# The reason comes from the system on each side, in the same words.
begin "an unreadable scenario is named with the system's reason" unreadable
mkdir "$dir/folder.ini"
for scenario_path in missing.ini folder.ini; do
  run_both "$scenario_path"
  expect_status 1
  grep -q "^$scenario_path: error: cannot read the scenario file: " "$dir/stderr" ||
    fail "$scenario_path: $(cat "$dir/stderr")"
done
end

begin "a killed run leaves the older report and no temporary file" killed
cp "$work/example/output.htm" "$dir/output.htm"
scenario "$dir/long.ini" "Расчетных недель=100000"
(cd "$dir" && exec "$wine" "$exe" long.ini >/dev/null 2>&1) &
pid=$!
for ((i = 0; i < 300; i++)); do
  [[ -n $(find "$dir" -maxdepth 1 -name '.*.tmp') ]] && break
  sleep 0.1
done
if [[ -z $(find "$dir" -maxdepth 1 -name '.*.tmp') ]]; then
  fail "no temporary file seen while the run was writing"
fi
kill -KILL "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
sleep 0.5
expect_same "$work/example/output.htm" "$dir/output.htm"
expect_no_temporary
end

# What a failed or interrupted run says of each file it set out to write,
# told by both builds in the same words, and true of the files left. Each
# case starts in a folder of its own (disk/, with out/ in it) holding the
# older files it names, each "older". How the folder is made:
#   takes-no-file  the folder refuses a new file (immutable), so the report
#                  is rewritten in place
#   small-disk     out/ is a nearly full 64 KB disk of its own
#   full-disk      out/ is a full 64 KB disk of its own
# and what happens while the run is on, once the summary's temporary file
# is there: the name out/s.csv taken by a folder, or a Ctrl+C (SIGINT,
# which Wine hands to the console's handler), at once or once the sweep's
# file is finished and waits for its name. The notes are standard error
# after the fatal line (all of it for a Ctrl+C or --strict); an older file
# said lost or cut short must have changed, one said replaced must hold the
# run's file, every other must be as it was, and no temporary file may be
# left.
scenario "$work/slow.ini" "Расчетных недель=10000000" "Выводить таблицы=0" "Имя файла=отчёт.htm"
# Its weekly tables written as they come, megabytes a second.
scenario "$work/tables.ini" "Расчетных недель=100000" "Имя файла=отчёт.htm"
# A case that needs what this machine may not give (root, an immutable
# folder, a mount) is skipped, and says so.
prepare_folder() {
  local how=$1 disk=$2
  case $how in
    takes-no-file) chattr +i "$disk" 2>/dev/null ;;
    small-disk)
      mount -t tmpfs -o size=64k tmpfs "$disk/out" 2>/dev/null &&
        head -c 60000 /dev/zero >"$disk/out/filler"
      ;;
    full-disk)
      mount -t tmpfs -o size=64k tmpfs "$disk/out" 2>/dev/null || return 1
      head -c 65536 /dev/zero >"$disk/out/filler" 2>/dev/null || true
      ;;
    *) true ;;
  esac
}
release_folder() {
  chattr -i "$1" 2>/dev/null || true
  umount "$1/out" 2>/dev/null || true
}
# Runs one build ($1: linux or win) in $dir/disk; leaves status and stderr.
run_with_event() {
  local build=$1 during=$2
  shift 2
  local program=("$linux")
  [[ $build == win ]] && program=("$wine" "$exe")
  status=0
  if [[ -z $during ]]; then
    (cd "$dir/disk" && "${program[@]}" "$@" >"$dir/stdout" 2>"$dir/stderr") || status=$?
    return
  fi
  (cd "$dir/disk" && exec "${program[@]}" "$@" >"$dir/stdout" 2>"$dir/stderr") &
  local pid=$! i
  for ((i = 0; i < 600; i++)); do
    [[ -n $(find "$dir/disk/out" -maxdepth 1 -name '.s.csv.*.tmp') ]] && break
    sleep 0.05
  done
  # A run that ended before the event is judged by what it left.
  case $during in
    name-taken) mkdir "$dir/disk/out/s.csv" ;;
    ctrl-c) kill -INT "$pid" 2>/dev/null || true ;;
    ctrl-c-report-grown)
      for ((i = 0; i < 600; i++)); do
        [[ -n $(find "$dir/disk" -maxdepth 1 -name 'отчёт.htm' -size +64k) ]] && break
        sleep 0.05
      done
      kill -INT "$pid" 2>/dev/null || true
      ;;
    ctrl-c-sweep-done)
      # The sweep is finished (and its temporary file closed) well before
      # the statistics that follow it.
      for ((i = 0; i < 600; i++)); do
        [[ -n $(find "$dir/disk/out" -maxdepth 1 -name '.t.csv.*.tmp' -size +0) ]] && break
        sleep 0.05
      done
      sleep 0.2
      kill -INT "$pid" 2>/dev/null || true
      ;;
  esac
  wait "$pid" || status=$?
}
while IFS='|' read -r name older how during args notes; do
  for build in linux win; do
    begin "$name ($build)" "notes-$build-$(echo "${name,,}" | tr -c 'a-z0-9\n' '-')"
    mkdir -p "$dir/disk/out"
    cp "$work/slow.ini" "$work/tables.ini" "$root/examples/history.csv" "$dir/"
    for file in $older; do echo older >"$dir/disk/$file"; done
    if ! prepare_folder "$how" "$dir/disk"; then
      echo "skipped: $case_name (this machine cannot make a folder that is $how)"
      release_folder "$dir/disk"
      continue
    fi
    # A device is NUL on Windows, /dev/null on Linux.
    device=/dev/null
    [[ $build == win ]] && device=NUL
    # shellcheck disable=SC2086 # the arguments are words of the table
    run_with_event "$build" "$during" ${args//@device@/$device}
    release_folder "$dir/disk"
    told=$(cat "$dir/stderr")
    if [[ $during == ctrl-c* ]]; then
      # Ended as a Ctrl+C ends each: by SIGINT, or with STATUS_CONTROL_C_EXIT,
      # whose low byte Wine hands on; never as a success.
      if [[ $build == win ]]; then expect_status 58; else expect_status 130; fi
    elif [[ $args == *--strict* ]]; then
      expect_status 1
    else
      expect_status 1
      [[ $(head -n 1 "$dir/stderr") == "staffplan: E"* ]] || fail "no fatal line first: $told"
      told=$(tail -n +2 "$dir/stderr")
    fi
    [[ $told == "$(printf '%b' "$notes")" ]] || fail "notes: [$told], expected [$(printf '%b' "$notes")]"
    for file in $older; do
      if [[ $notes == *"'$file' is lost"* || $notes == *"'$file' is cut short"* ]]; then
        [[ $(cat "$dir/disk/$file") != older ]] || fail "$file is said lost but is as it was"
      elif [[ $notes == *"'$file' is replaced"* ]]; then
        [[ -s $dir/disk/$file && $(cat "$dir/disk/$file") != older ]] ||
          fail "$file is said replaced but was not"
      else
        [[ $(cat "$dir/disk/$file") == older ]] || fail "$file changed"
      fi
    done
    left=$(find "$dir/disk" -name '.*.tmp')
    [[ -z $left ]] || fail "temporary file left: $left"
    end
  done
done <<'CASES'
a page in a missing folder, beside an older report and summary|отчёт.htm out/s.csv|||-q ../slow.ini --summary out/s.csv --html nowhere/p.html|staffplan: note: the older report 'отчёт.htm' is kept\nstaffplan: note: 'out/s.csv' is kept as it was
a summary in a missing folder, no older report||||-q ../slow.ini --summary nowhere/s.csv|staffplan: note: 'отчёт.htm' is not written
a summary on a full disk|отчёт.htm|small-disk||-q ../slow.ini --summary out/s.json|staffplan: note: writing 'out/s.json' failed after 4,096 bytes: no space left on the device\nstaffplan: note: the older report 'отчёт.htm' is kept\nstaffplan: note: 'out/s.json' is not written
a summary in a missing folder, the report to be rewritten in place|отчёт.htm|takes-no-file||-q ../slow.ini --summary nowhere/s.csv|staffplan: note: the older report 'отчёт.htm' is kept
--strict stops before the report to be rewritten in place is touched|отчёт.htm|takes-no-file||--strict ../slow.ini|staffplan: warning: 'отчёт.htm' is rewritten in place, since its folder takes no new file or is shared: if the run fails or is interrupted, the older file is lost\nstaffplan: error: --strict: 1 warning; no file is written
the summary's name taken at the end, the report put in place first|отчёт.htm|takes-no-file|name-taken|-q ../slow.ini --summary out/s.csv|staffplan: note: the report 'отчёт.htm' is replaced by this run's report\nstaffplan: note: 'out/s.csv' is not written
the summary's name taken at the end, an older report|отчёт.htm out/t.csv||name-taken|-q ../slow.ini --summary out/s.csv --sweep out/t.csv --vary driver-cost=2000..3000:500|staffplan: note: the older report 'отчёт.htm' is kept\nstaffplan: note: 'out/s.csv' is not written\nstaffplan: note: 'out/t.csv' is replaced by this run's file
Ctrl+C, an older report and summary|отчёт.htm out/s.csv||ctrl-c|-q ../slow.ini --summary out/s.csv|staffplan: note: the older report 'отчёт.htm' is kept\nstaffplan: note: 'out/s.csv' is kept as it was
Ctrl+C, a finished sweep waiting for its name|отчёт.htm out/t.csv||ctrl-c-sweep-done|-q ../slow.ini --summary out/s.csv --sweep out/t.csv --vary driver-cost=2000..3000:500|staffplan: note: the older report 'отчёт.htm' is kept\nstaffplan: note: 'out/s.csv' is not written\nstaffplan: note: 'out/t.csv' is kept as it was
Ctrl+C before the first byte of the report to be rewritten in place|отчёт.htm|takes-no-file|ctrl-c|../slow.ini --summary out/s.csv|staffplan: warning: 'отчёт.htm' is rewritten in place, since its folder takes no new file or is shared: if the run fails or is interrupted, the older file is lost\nstaffplan: note: the older report 'отчёт.htm' is kept\nstaffplan: note: 'out/s.csv' is not written
Ctrl+C while the report is rewritten in place|отчёт.htm|takes-no-file|ctrl-c-report-grown|-q ../tables.ini --summary out/s.csv|staffplan: note: 'отчёт.htm' is cut short: it was rewritten in place, so the older file is lost and this run's is incomplete\nstaffplan: note: 'out/s.csv' is not written
a page on a device, the sweep in a missing folder|отчёт.htm|||-q ../slow.ini --html @device@ --sweep nowhere/t.csv --vary driver-cost=2000..3000:500|staffplan: note: the older report 'отчёт.htm' is kept
the scenario of --init on a full disk||full-disk||--init out/new.ini --history ../history.csv|staffplan: note: writing 'out/new.ini' failed after 0 bytes: no space left on the device\nstaffplan: note: 'out/new.ini' is not written
CASES

# Wine takes the user's interface language from the locale's variables,
# whether that locale is installed or not; --lang overrides it.
begin "Russian messages: a Russian interface language, or --lang ru" russian
run_linux --lang ru --help
mv "$dir/stdout" "$dir/linux-stdout"
grep -q "^использование: staffplan" "$dir/linux-stdout" || fail "the Linux build's help is not Russian"
status=0
(cd "$dir" && LC_ALL=ru_RU.UTF-8 "$wine" "$exe" --help >"$dir/stdout" 2>"$dir/stderr") || status=$?
expect_status 0
expect_same "$dir/linux-stdout" "$dir/stdout"
run_win --lang ru --help
expect_status 0
expect_same "$dir/linux-stdout" "$dir/stdout"
run_both --lang ru --seed many scenario.ini
expect_status 2
grep -q "нужно целое число" "$dir/stderr" || fail "the usage error is not Russian: $(cat "$dir/stderr")"
# The summary of --init counts its days in Russian on both builds.
cp "$root/examples/history.csv" "$dir/"
run_linux --lang ru --init plan.ini --history history.csv
mv "$dir/stderr" "$dir/linux-stderr"
rm "$dir/plan.ini"
run_win --lang ru --init plan.ini --history history.csv
expect_status 0
expect_same "$dir/linux-stderr" "$dir/stderr"
grep -q "112 дней с 2024-01-08 по 2024-04-28" "$dir/stderr" || fail "the summary is not Russian: $(cat "$dir/stderr")"
end

# Windows writes windows-1251 whatever the locale, as the Linux build does
# when told to; told UTF-8, it writes what the Linux build writes under
# this script's UTF-8 locale.
for encoding in windows-1251 utf-8; do
  begin "--init from records writes the Linux build's file ($encoding)" "init-$encoding"
  cp "$root/examples/history.csv" "$dir/"
  if [[ $encoding == utf-8 ]]; then
    run_linux --init plan.ini --history history.csv
  else
    run_linux --init plan.ini --history history.csv --encoding windows-1251
  fi
  linux_status=$status
  mv "$dir/plan.ini" "$dir/linux-plan.ini"
  mv "$dir/stderr" "$dir/linux-stderr"
  if [[ $encoding == utf-8 ]]; then
    run_win --init plan.ini --history history.csv --encoding utf-8
  else
    run_win --init plan.ini --history history.csv
  fi
  [[ $status == "$linux_status" ]] || fail "exit status $status, the Linux build's $linux_status"
  expect_status 0
  expect_same "$dir/linux-stderr" "$dir/stderr"
  expect_same "$dir/linux-plan.ini" "$dir/plan.ini"
  if [[ $encoding == utf-8 ]]; then
    iconv -f utf-8 -t utf-8 "$dir/plan.ini" >/dev/null 2>&1 || fail "plan.ini is not UTF-8"
  else
    ! iconv -f utf-8 -t utf-8 "$dir/plan.ini" >/dev/null 2>&1 || fail "plan.ini is UTF-8"
  fi
  [[ ! -s $dir/stdout ]] || fail "standard output not empty"
  expect_no_temporary
  end
done

# Every cell of every sheet (its value, type and number format), the frozen
# header, the filter and the chart's parts, as openpyxl reads them back.
# Debian's interpreter, which python3-openpyxl is installed for.
read_workbook() {
  /usr/bin/python3 - "$1" <<'PY'
import sys, zipfile, openpyxl
book = openpyxl.load_workbook(sys.argv[1])
for ws in book:
    print("sheet", ws.title, ws.freeze_panes, ws.auto_filter.ref)
    for row in ws.iter_rows():
        for c in row:
            if c.value is not None:
                print(c.coordinate, type(c.value).__name__, repr(c.value), c.number_format)
with zipfile.ZipFile(sys.argv[1]) as z:
    for name in sorted(n for n in z.namelist() if n.startswith("xl/charts/")):
        print(name, z.read(name).decode())
PY
}
# The scratch files of the workbook go to the system's temporary folder.
wine_temp() { find "$WINEPREFIX/drive_c/users" -maxdepth 3 -iname temp -type d; }
for language in en ru; do
  book=answer.xlsx
  [[ $language == ru ]] && book="ответ $language.xlsx"
  begin "--summary FILE.xlsx: the Linux build's workbook, every cell ($language)" \
    "workbook-$language"
  scenario "$dir/scenario.ini"
  temp_before=$(find "$(wine_temp)" -type f | sort)
  run_linux --seed 7 --lang "$language" --summary "$book" scenario.ini
  expect_status 0
  mv "$dir/$book" "$dir/linux.xlsx"
  mv "$dir/output.htm" "$dir/linux.htm"
  run_win --seed 7 --lang "$language" --summary "$book" scenario.ini
  expect_status 0
  if [[ -s $dir/$book ]]; then
    read_workbook "$dir/linux.xlsx" >"$dir/linux-cells" || fail "the Linux workbook unread"
    read_workbook "$dir/$book" >"$dir/cells" || fail "the workbook unread"
    grep -q "^sheet " "$dir/cells" || fail "no sheets read"
    expect_same "$dir/linux-cells" "$dir/cells"
  else
    fail "no workbook written"
  fi
  expect_same "$dir/linux.htm" "$dir/output.htm"
  [[ $(find "$(wine_temp)" -type f | sort) == "$temp_before" ]] ||
    fail "a scratch file left in the temporary folder"
  expect_no_temporary
  end
done

begin "--init never writes over a file" init-taken
printf 'old' >"$dir/plan.ini"
run_win --init plan.ini
expect_status 2
expect_stderr "staffplan: error: 'plan.ini' already exists; --init never writes over a file: give a new name, or move the old file away first"
[[ $(cat "$dir/plan.ini") == old ]] || fail "plan.ini changed"
expect_no_temporary
end

# Wine gives a terminal a console of the run's own, without a window. Wine
# without a display cannot draw a message box, so the box's dialog is
# caught by Wine's trace of dialogs instead of by a hang.
begin "a fatal failure on a terminal: UTF-8 text, no message box" terminal
scenario "$dir/bad.ini" "Ежедневный спрос=1-ж"
status=0
(cd "$dir" && WINEDEBUG=-all,trace+dialog timeout 60 \
  script -qec "\"$wine\" \"$exe\" bad.ini" /dev/null >"$dir/terminal" 2>&1 </dev/null) ||
  status=$?
expect_status 1
! grep -q "trace:dialog" "$dir/terminal" || fail "a message box was shown"
# The console draws with escape sequences; the words are what counts.
shown=$(sed 's/\x1b\[[0-9;?]*[a-zA-Z]//g' "$dir/terminal" | tr -d ' \r\n')
[[ $shown == *"staffplan:EConvertError:'ж'isnotavalidintegervalue."* ]] ||
  fail "terminal showed: $shown"
end

# A user whose name Windows' ANSI code page cannot spell has a temporary
# folder of that name; the library opens its files by narrow names, so the
# workbook's scratch file goes there by the folder's short name. Last, as it
# changes the prefix's temporary folder for every later run.
begin "a workbook with the temporary folder under a Cyrillic name" workbook-temp
scenario "$dir/scenario.ini"
mkdir -p "$dir/временные"
for name in TEMP TMP; do
  "$wine" reg add 'HKCU\Environment' /v "$name" /d "$(windows_path "$dir/временные")" /f \
    >/dev/null 2>&1 || fail "the prefix's $name not set"
done
run_linux --seed 7 --summary linux.xlsx scenario.ini
run_win --seed 7 --summary answer.xlsx scenario.ini
expect_status 0
read_workbook "$dir/linux.xlsx" >"$dir/linux-cells" || fail "the Linux workbook unread"
read_workbook "$dir/answer.xlsx" >"$dir/cells" || fail "the workbook unread"
expect_same "$dir/linux-cells" "$dir/cells"
[[ -z $(ls -A "$dir/временные") ]] || fail "a scratch file left in the temporary folder"
end

echo "windows: $passed passed, $failures failed"
((failures == 0))
