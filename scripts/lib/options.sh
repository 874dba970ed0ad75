# Option checking for the scripts, sourced after they cd to the repository.
# The script sets `usage_line` (its usage, from its own name on) first; a
# wrong option then ends it with status 2, naming the option before the usage.
# shellcheck shell=bash

# shellcheck disable=SC2154  # usage_line: set by the script that sources this
usage() {
  [ $# -eq 0 ] || echo "${usage_line%% *}: $*" >&2
  echo "usage: $usage_line" >&2
  exit 2
}
# The value after option $1 when it matches the pattern $3; else the usage.
value() {
  [ $# -ge 4 ] || usage "$1 needs a value"
  [[ $4 =~ $3 ]] || usage "$1 takes $2, not '$4'"
}
