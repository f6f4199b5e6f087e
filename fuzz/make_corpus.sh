#!/usr/bin/env bash
# Writes the seed corpus in fuzz/corpus/ afresh. The scenario texts are typed
# here in UTF-8 and turned into windows-1251 and UTF-16 by iconv; "|" stands
# for TAB in them. Run it after changing a seed, then look at `git status`.
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")"
corpus=corpus
rm -rf "$corpus"
mkdir -p "$corpus"/{int_text_fuzz,double_text_fuzz,freq_text_fuzz,ini_file_fuzz,scenario_fuzz,history_fuzz}
mkdir -p "$corpus"/{command_line_fuzz,records_beside_fuzz,base_fuzz}

tabs() { tr '|' '\t'; }
crlf() { sed 's/$/\r/'; }
cp1251() { iconv -f UTF-8 -t WINDOWS-1251; }
put() { cat >"$corpus/$1"; }

# --- The conversion: numbers at and past every limit ------------------------
while read -r name text; do
  printf '%s' "$text" | put "int_text_fuzz/$name"
done <<'EOF'
max 2147483647
min -2147483648
past-max 2147483648
hex-minus-one $FFFFFFFF
hex-min-negated -$80000000
hex-leading-zero $000000001
hex-nine-digits $100000000
lone-prefix 0x
plus-zeros +007
x-prefix x7fffffff
mixed-case-hex 0XaBcD
lone-sign -
trailing-letters 12abc
EOF
printf ' 5' | put int_text_fuzz/leading-blank
printf '5 ' | put int_text_fuzz/trailing-blank
printf '\t5' | put int_text_fuzz/tab

# --- The number writer: double bit patterns, lowest byte first -------------
printf '\x9a\x99\x99\x99\x99\x99\xb9\x3f' | put double_text_fuzz/one-tenth
printf '\xe5\xc7\x9b\xcc\x5c\x98\x11\x43' | put double_text_fuzz/halfway-tie
printf '\x00\x00\x00\x00\x00\x00\x10\x00' | put double_text_fuzz/least-normal
printf '\x00\x00\x00\x00\x00\x00\x30\x43' | put double_text_fuzz/two-to-the-52
printf '\x01\x00\x00\x00\x00\x00\x00\x80' | put double_text_fuzz/negative-subnormal

# --- Table texts ------------------------------------------------------------
printf '1-5|2-10|3-5' | tabs | put freq_text_fuzz/plain
printf '4-5|6-$FFFFFFFD|8-4' | tabs | put freq_text_fuzz/negative-hex
printf '4-5|6-$FFFFFFFE|7-$80000000|8-9' | tabs | put freq_text_fuzz/negative-overlap
printf '1-2147483647|2-2147483647|3-2147483647' | tabs | put freq_text_fuzz/beyond-32-bits
printf '4-2|5-0|6-1|3-1|3-1' | tabs | put freq_text_fuzz/zero-and-repeat
printf ' 5- 3|+5-+3|$A-$10|x10-0x2|5-3-9' | tabs | put freq_text_fuzz/forms
printf '5-2147483648' | put freq_text_fuzz/too-big
printf '5 -3|7' | tabs | put freq_text_fuzz/bad-blank
for ((i = 0; i < 80; i++)); do printf '%d-%d|' $((i % 7)) $((i % 5 - 1)); done |
  sed 's/|$//' | tabs | put freq_text_fuzz/long-table

# --- Scenario files ---------------------------------------------------------
scenario() {
  cat <<'EOF' | tabs
; Сценарий для проверки
[DATA]
Ежедневный спрос=10-2|11-3|12-5|13-4
Предложение в будни=0-5|1-10|2-20|3-10
Предложение в выходные=0-30|1-$FFFFFFFE|2-35
Мин водителей=8
Макс водителей=12
Расчетных недель=4
Содержание водителя=2500
Содержание наемника=3500
Невыполненный заказ=5000
[OPTIONS]
Выводить таблицы=0
Имя файла="отчёт.htm"
EOF
}

# Integers at their limits and in every form, a table cut at 2047 characters.
edges() {
  cat <<'EOF' | tabs
[data]
ежедневный спрос = 1-1|2-1
Предложение в будни=	"0-1|1-1"
Предложение в выходные='0-3|$FFFFFFFF-1'
Мин водителей=-2147483648
Макс водителей=2147483647
Расчетных недель=$FFFFFFFF
Содержание водителя=0x
Содержание наемника= 5
Невыполненный заказ=-$10
[data]
Мин водителей=1
[ OPTIONS ]
Выводить таблицы=x10
Имя файла=
EOF
}

long_table() {
  printf '[DATA]\n'
  printf 'Ежедневный спрос='
  for ((i = 0; i < 700; i++)); do printf '1-1|'; done | tabs
  printf '\nПредложение в будни=1-2\nПредложение в выходные=1-2\n'
  printf 'Мин водителей=1\nМакс водителей=2\nРасчетных недель=1\n'
}

scenario | crlf | cp1251 | put scenario_fuzz/windows-1251
scenario | put scenario_fuzz/utf-8
{ printf '\xEF\xBB\xBF'; scenario; } | put scenario_fuzz/utf-8-mark
scenario | crlf | iconv -f UTF-8 -t UTF-16 | put scenario_fuzz/utf-16-mark
{ printf '\xFE\xFF'; scenario | iconv -f UTF-8 -t UTF-16BE; } | put scenario_fuzz/utf-16be-mark
edges | cp1251 | put scenario_fuzz/edges
long_table | cp1251 | put scenario_fuzz/long-table
printf '[DATA]\nЕжедневный спрос=5-3|7\n' | tabs | cp1251 | put scenario_fuzz/bad-table
printf '[DATA]\nЕжедневный спрос=1-1\nМин водителей=3\n' | cp1251 | put scenario_fuzz/rejected

# --- INI files, behind the target's leading control byte ---------------------
# 0x00 the bytes as they are; 0x01, 0x02, 0x03 the windows-1251 text turned
# into UTF-8, UTF-16 LE, UTF-16 BE with a mark; +0x04 the last byte cut;
# 0x58 + character + position: a line of 100 KB; 0xA8: read through a file.
ini() { printf "$1"; cat; }
scenario | crlf | cp1251 | ini '\x00' | put ini_file_fuzz/windows-1251
scenario | ini '\x00' | put ini_file_fuzz/utf-8
scenario | iconv -f UTF-8 -t UTF-16 | ini '\x00' | put ini_file_fuzz/utf-16-mark
edges | cp1251 | ini '\x01' | put ini_file_fuzz/to-utf-8
edges | cp1251 | ini '\x03' | put ini_file_fuzz/to-utf-16be
scenario | cp1251 | ini '\x06' | put ini_file_fuzz/utf-16-odd
scenario | cp1251 | ini '\xA8' | put ini_file_fuzz/through-file
printf '[S]\nk=v\n[DATA]\nk=1' | ini '\x58\x20\x90' | put ini_file_fuzz/long-blank-line
printf '[DATA]\nk="' | ini '\x5Aa\xFF' | put ini_file_fuzz/long-value
# NUL bytes, bytes that are not UTF-8, no line end after the last line.
{ printf '[A\x00B]\nk\x00=\x00v\n[S]\n'; printf 'я=' | cp1251; printf '\xC3\x28\xFF\n;c=1\nk = "q"'; } |
  ini '\x00' | put ini_file_fuzz/odd-bytes

# --- Records of days, as spreadsheets save them ------------------------------
head -n 40 ../examples/history.csv | put history_fuzz/semicolon-russian
head -n 40 ../examples/history.csv | iconv -f UTF-8 -t WINDOWS-1251 | put history_fuzz/windows-1251
head -n 30 ../examples/history.csv | tr ';' '\t' | tr -d '\n' | put history_fuzz/tab-cr-only
printf '\xEF\xBB\xBFDate,Note,Orders,Hired\n2024-02-28,"a, ""b""",12,3\n2024-02-29,,15,\n' |
  put history_fuzz/quoted-leap-day
printf 'date,orders,hired\n2023-12-31,5,1\n2024-01-01,-2,x\n2024-01-01,5,1\n31.12.2023,7,2\n' |
  put history_fuzz/warnings
printf 'date,orders\n2024-01-01,5\n' | put history_fuzz/no-hired-column

# --- Command lines: the arguments separated by NUL bytes ---------------------
args() { local first=1; for arg in "$@"; do ((first)) || printf '\0'; printf '%s' "$arg"; first=0; done; }
args --vary penalty=100..5000:50 --vary driver-cost=-10..10 --sweep s.json s.ini | put command_line_fuzz/two-axes
args --tolerance 0.25 --max-unserved=2.5 --resamples 100 --history r.csv s.ini | put command_line_fuzz/records-options
args --resamples=100000 --tolerance=100 --max-unserved 0 -vq s.ini | put command_line_fuzz/at-the-limits
args --vary 'Содержание водителя=1..2:0' s.ini | put command_line_fuzz/zero-step
args --init new.ini --history r.csv --base s.ini --summary x.JSON | put command_line_fuzz/init
args s.ini --sumary s.csv --html s.ini -- --not-an-option | put command_line_fuzz/after-the-path
printf -- '--seed=\x1b[2J\x07%s' "$(printf '9%.0s' {1..200})" | put command_line_fuzz/escape-value

# --- Records beside a scenario, and the base of --init ------------------------
head -n 60 ../examples/history.csv | put records_beside_fuzz/two-months
head -n 400 ../examples/history.csv | put records_beside_fuzz/a-year
{ printf 'date,orders,hired\n'; for d in $(seq -w 1 28); do printf '2024-02-%s,12,1\n' "$d"; done; } |
  put records_beside_fuzz/constant-orders
cat ../examples/scenario.ini | put base_fuzz/example
scenario | crlf | cp1251 | put base_fuzz/windows-1251
edges | cp1251 | put base_fuzz/edges
printf '[DATA]\n' | put base_fuzz/empty-data

echo "corpus: $(find "$corpus" -type f | wc -l) files, $(du -sk "$corpus" | cut -f1) KB"
