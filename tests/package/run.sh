#!/usr/bin/env bash
# The packages of make package, used as a user would: the Debian package is
# installed with dpkg, its program, manual page, example and completion are
# tried, and it is removed again, leaving nothing; the Windows zip is
# unpacked into a folder whose name has a space and Cyrillic letters and its
# example is run there under Wine, as its README.txt says to.
#
#   tests/package/run.sh [DIST]      (as root; DIST defaults to dist/)
#
# The machine's own staffplan package, if one is installed, is removed first.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
dist=$(realpath "${1:-$root/dist}")
version=$(sed -n 's/^project(staffplan VERSION \([0-9.]*\) .*/\1/p' "$root/CMakeLists.txt")
deb=$dist/staffplan_${version}_amd64.deb
zip=$dist/staffplan-${version}-windows-x64.zip
for file in "$deb" "$zip"; do
  [[ -f $file ]] || { echo "no $file: run make package" >&2; exit 1; }
done
[[ $(id -u) == 0 ]] || { echo "tests/package/run.sh installs a package: run it as root" >&2; exit 1; }

status_of() { dpkg-query -W -f='${db:Status-Status}' staffplan 2>/dev/null || true; }
work=$(mktemp -d)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
finish() {
  # A check that stopped half-way leaves no package behind either.
  [[ $(status_of) == installed ]] && dpkg -r staffplan >/dev/null 2>&1
  WINEPREFIX=$work/prefix "$wineserver" -k 2>/dev/null || true
  rm -rf "$work"
}
trap finish EXIT

failures=0
passed=0
check() {  # $1 what, then a command that must succeed
  local what=$1
  shift
  if "$@" >"$work/out" 2>&1; then
    echo "ok: $what"
    passed=$((passed + 1))
  else
    echo "FAIL: $what"
    sed 's/^/    /' "$work/out"
    failures=$((failures + 1))
  fi
}

# --- The Debian package -----------------------------------------------------
[[ $(status_of) == installed ]] && dpkg -r staffplan >/dev/null

# The package holds what the install rules install, and nothing else.
mkdir "$work/rules"
DESTDIR=$work/rules cmake --install "$root/build-package" --prefix /usr >/dev/null
(cd "$work/rules" && find . ! -type d | sed 's|^\./|/|' | LC_ALL=C sort) >"$work/expected"
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\./, "", $6); print $6 }' | LC_ALL=C sort \
  >"$work/files"
check "the package holds the files of the install rules" diff "$work/expected" "$work/files"
check "the package is named by the project's version" \
  test "$(dpkg-deb -f "$deb" Package Version)" == "$(printf 'Package: staffplan\nVersion: %s' "$version")"

check "dpkg -i" dpkg -i "$deb"
check "staffplan --version" test "$(staffplan --version)" == "staffplan $version"
check "man -w staffplan" test "$(man -w staffplan)" == /usr/share/man/man1/staffplan.1.gz
check "man -w -L ru staffplan" test "$(man -w -L ru staffplan)" == \
  /usr/share/man/ru/man1/staffplan.1.gz
man_shows() {  # no warning, with or without a UTF-8 locale
  local err
  err=$(env -i PATH=/usr/bin:/bin "$@" man staffplan 2>&1 >"$work/page") && [[ -z $err ]] &&
    grep -q "SCENARIO.ini" "$work/page"
}
check "man staffplan without a locale" man_shows
check "man staffplan in C.UTF-8" man_shows LANG=C.UTF-8

examples=/usr/share/doc/staffplan/examples
run_example() {
  mkdir "$work/run" && cd "$work/run" &&
    staffplan --seed 1 --verbose --html page.html "$examples/scenario.ini" 2>stderr &&
    grep -q "^staffplan: recommended: [0-9]* drivers" stderr &&
    iconv -f cp1251 -t utf-8 output.htm | grep -q "Оптимальное количество постоянных водителей" &&
    grep -q "<svg" page.html &&
    staffplan --init plan.ini --history "$examples/history.csv" 2>/dev/null &&
    staffplan --check plan.ini
}
check "the installed example, in a scratch folder" run_example
cd "$root"

# Through bash-completion's own loader, as an interactive shell does it.
completes() {
  bash -c 'source /usr/share/bash-completion/bash_completion
    __load_completion staffplan || exit 1
    COMP_WORDS=(staffplan --su) COMP_CWORD=1 COMP_LINE="staffplan --su" COMP_POINT=14
    _staffplan staffplan --su staffplan
    [[ "${COMPREPLY[*]}" == --summary ]]'
}
check "staffplan --su<TAB> completes to --summary" completes

check "dpkg -r" dpkg -r staffplan
left() {
  [[ $(status_of) != installed ]] || return 1
  local path
  while read -r path; do
    [[ ! -e $path ]] || { echo "left: $path"; return 1; }
  done <"$work/files"
  [[ ! -e /usr/share/doc/staffplan ]] || { echo "left: /usr/share/doc/staffplan"; return 1; }
}
check "nothing of the package is left" left

# --- The Windows zip under Wine ---------------------------------------------
wine=$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)
wine_there() { [[ -x $wine ]] || { echo "Wine is missing: tools/install-prerequisites wine"; false; }; }
check "Wine is there" wine_there
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LC_ALL=C.UTF-8
folder="$work/Мои планы"
mkdir "$folder"
check "unzip into a folder named with a space and Cyrillic letters" unzip -q "$zip" -d "$folder"
top="$folder/staffplan-$version-windows-x64"
zip_holds() {
  local file
  for file in staffplan.exe README.txt manual-en.txt manual-ru.txt README.md doc/guide.md \
    examples/scenario.ini examples/scenario-utf8.ini examples/history.csv; do
    [[ -f $top/$file ]] || { echo "missing: $file"; return 1; }
  done
  # Notepad's texts: CR LF at every line end.
  ! grep -qv $'\r$' "$top/README.txt"
}
check "the zip holds the program, its texts and the examples" zip_holds
# What README.txt tells a user to type in cmd.
typed_in_cmd() {
  cd "$top" &&
    "$wine" cmd /c 'staffplan.exe --verbose examples\scenario.ini' >stdout 2>stderr &&
    grep -q "^staffplan: recommended: [0-9]* drivers" stderr &&
    iconv -f cp1251 -t utf-8 output.htm | grep -q "Оптимальное количество постоянных водителей" &&
    "$wine" cmd /c 'staffplan.exe --html page.html examples\scenario.ini' 2>/dev/null &&
    grep -q "<svg" page.html && test "$("$wine" staffplan.exe --version | tr -d '\r')" == \
    "staffplan $version"
}
check "the example run as README.txt says, in that folder" typed_in_cmd
cd "$root"

echo "packages: ${passed} passed, ${failures} failed"
((failures == 0))
