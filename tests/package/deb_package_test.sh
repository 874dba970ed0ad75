#!/usr/bin/env bash
# Makes the Debian package from the built tree into a temporary folder and checks
# what it holds and what it says it needs.
#   deb_package_test.sh CPACK BUILD_DIR VERSION [ARCHITECTURE]
# ARCHITECTURE is a cross build's (this machine's when not given).
set -euo pipefail
cpack=$1 build_dir=$2 version=$3
architecture=${4:-$(dpkg --print-architecture)}

work=$(mktemp -d "${TMPDIR:-/tmp}/tavik-deb-XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

if ! "$cpack" --config "$build_dir/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log" >&2
  echo "FAIL: cpack did not make the package" >&2
  exit 1
fi
debs=("$work"/out/*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
  echo "FAIL: expected one .deb in $work/out, found: ${debs[*]}" >&2
  exit 1
fi
deb=${debs[0]}

# The contents list.
dpkg-deb -c "$deb" | awk '{ print $NF }' | sed 's|^\./|/|' >"$work/contents"
expected=(
  /usr/bin/tavik /usr/bin/tavik-decode /usr/bin/tavik-devsim
  /usr/share/applications/tavik.desktop
  /usr/share/icons/hicolor/scalable/apps/tavik.svg
  /usr/share/mime/packages/tavik.xml
  /usr/share/man/man1/tavik.1.gz /usr/share/man/man1/tavik-decode.1.gz
  /usr/share/man/man1/tavik-devsim.1.gz
)
for size in 16 22 24 32 48 64 128 256; do
  expected+=("/usr/share/icons/hicolor/${size}x${size}/apps/tavik.png")
done
for path in "${expected[@]}"; do
  grep -qxF "$path" "$work/contents" || fail "the package lacks $path"
done
# Nothing else: no test or benchmark program, nothing outside /usr.
while read -r path; do
  case "$path" in
    /usr/ | /usr/bin/ | /usr/share/* ) ;;
    /usr/bin/tavik | /usr/bin/tavik-decode | /usr/bin/tavik-devsim) ;;
    *) fail "unexpected file in the package: $path" ;;
  esac
done <"$work/contents"

# The control fields.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = tavik ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', not $version"
[ "$(field Architecture)" = "$architecture" ] ||
  fail "Architecture is '$(field Architecture)'"
depends=$(field Depends)
for package in libqt6core6 libqt6gui6 libqt6widgets6 libc6 libstdc++6 fonts-liberation fonts-liberation2; do
  # Each dependency is "name" or "name (>= version)", separated by commas.
  echo "$depends" | tr ',' '\n' | sed 's/^ *//; s/ .*//' | grep -qxF "$package" ||
    fail "Depends does not name $package: $depends"
done

# The files themselves: programs that run and are stripped, a valid desktop entry
# for the MIME type the package declares, icons of their size, readable manual pages.
dpkg-deb -x "$deb" "$work/root"
root=$work/root
for program in tavik tavik-decode tavik-devsim; do
  file "$root/usr/bin/$program" | grep -q ', stripped' || fail "$program is not stripped"
done
# shellcheck disable=SC2086  # the runner's words (a cross build's emulator), or none
[ "$(env -u DISPLAY -u WAYLAND_DISPLAY ${TAVIK_PROGRAM_RUNNER:-} "$root/usr/bin/tavik" --version)" = "tavik $version" ] ||
  fail "the packaged tavik does not answer --version with $version"
desktop=$root/usr/share/applications/tavik.desktop
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$desktop" || fail "the desktop entry does not validate"
fi
grep -qx 'Exec=tavik %f' "$desktop" || fail "the desktop entry's Exec is not 'tavik %f'"
grep -qx 'Name=Tavik' "$desktop" || fail "the desktop entry's Name is not the window's caption"
grep -qx 'Icon=tavik' "$desktop" || fail "the desktop entry's Icon is not tavik"
mime_type=$(sed -n 's/.*<mime-type type="\([^"]*\)".*/\1/p' "$root/usr/share/mime/packages/tavik.xml")
[ -n "$mime_type" ] || fail "the MIME file declares no type"
grep -qx "MimeType=$mime_type;" "$desktop" ||
  fail "the desktop entry does not open $mime_type"
grep -qF '<glob pattern="*.ird"/>' "$root/usr/share/mime/packages/tavik.xml" ||
  fail "the MIME type does not match *.ird"
if command -v update-mime-database >/dev/null; then
  # The MIME database built from the package's file alone maps *.ird to the type.
  cp -r "$root/usr/share/mime" "$work/mime"
  update-mime-database "$work/mime" >"$work/mime.log" 2>&1 || fail "update-mime-database refused the MIME file"
  grep -qxF "$mime_type:*.ird" "$work/mime/globs" || fail "the built MIME database does not map *.ird"
fi
for size in 16 48 256; do
  file "$root/usr/share/icons/hicolor/${size}x${size}/apps/tavik.png" |
    grep -q "PNG image data, $size x $size" || fail "the ${size}x${size} icon is not a $size-pixel PNG"
done
for program in tavik tavik-decode tavik-devsim; do
  page=$(gzip -dc "$root/usr/share/man/man1/$program.1.gz")
  echo "$page" | grep -q "^\.TH ${program^^} 1 .*Tavik $version" ||
    fail "the manual page of $program lacks its title line with version $version"
done

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed; contents:" >&2
  cat "$work/contents" >&2
  exit 1
fi
echo "package $(basename "$deb") checked"
