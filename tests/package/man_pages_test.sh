#!/usr/bin/env bash
# Every long option a program's usage names is described in its manual page.
#   man_pages_test.sh PROGRAM_DIR MAN_DIR PROGRAM...
set -euo pipefail
program_dir=$1 man_dir=$2
shift 2

failures=0
for program in "$@"; do
  page=$man_dir/$program.1
  if [ ! -f "$page" ]; then
    echo "FAIL: no manual page $page" >&2
    failures=$((failures + 1))
    continue
  fi
  # The usage as the program prints it, on either stream whatever the exit status.
  # shellcheck disable=SC2086  # the runner's words (a cross build's emulator), or none
  usage=$(env -u DISPLAY -u WAYLAND_DISPLAY ${TAVIK_PROGRAM_RUNNER:-} "$program_dir/$program" --help 2>&1 </dev/null || true)
  options=$(grep -o -- '--[a-z][a-z0-9-]*' <<<"$usage" | sort -u)
  [ -n "$options" ] || { echo "FAIL: $program printed no options: $usage" >&2; failures=$((failures + 1)); }
  # troff writes a minus as \-.
  text=$(sed 's/\\-/-/g' "$page")
  for option in $options; do
    if ! grep -qE -- "(^|[^a-z-])$option([^a-z-]|$)" <<<"$text"; then
      echo "FAIL: the manual page of $program does not describe $option" >&2
      failures=$((failures + 1))
    fi
  done
done

# The words of tavik-decode's summary are explained in its usage and its page,
# and Tavik's page describes its windows.
page_text() { sed 's/\\-/-/g' "$man_dir/$1.1" 2>/dev/null; }
usage=$("$program_dir/tavik-decode" --help 2>&1 || true)
for word in Proto1 Proto2 Proto3 Unknown 'mark after' 'space after'; do
  for where in usage page; do
    if [ $where = usage ]; then text=$usage; else text=$(page_text tavik-decode); fi
    if ! grep -qF -- "$word" <<<"$text"; then
      echo "FAIL: the $where of tavik-decode does not explain \"$word\"" >&2
      failures=$((failures + 1))
    fi
  done
done
for section in 'Main window' 'Decode Line window' 'Graph window'; do
  if ! grep -qF -- ".SS $section" <<<"$(page_text tavik)"; then
    echo "FAIL: the manual page of tavik does not describe the $section" >&2
    failures=$((failures + 1))
  fi
done
[ "$failures" -eq 0 ]
