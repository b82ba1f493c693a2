#!/bin/sh
# Checks what a user gets: installs the build into a scratch prefix, validates
# the desktop entry, the AppStream metainfo and the man pages, asks every
# installed program for --version and --help, builds the Debian package with
# cpack, lists its contents and dependencies, and runs lintian where it is
# installed (its errors fail, its warnings are shown).
#
#   scripts/check-install.sh [BUILD_DIR]     (ctest runs it as install_package)
set -eu

here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
version=$(sed -n 's/^#define QMX5_VERSION "\(.*\)"$/\1/p' "$build/generated/qmx5_version.h")
app_id=org.qmx5.QMX5
programs="QMX5 qmx5ctl qmx5-sim zqmSetupMenu"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
ok() { echo "ok: $*"; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT INT TERM
prefix=$tmp/usr

echo "== install into $prefix"
cmake --install "$build" --prefix "$prefix" >"$tmp/install.log" 2>&1 || { cat "$tmp/install.log"; exit 1; }

for program in $programs; do
    bin=$prefix/bin/$program
    [ -x "$bin" ] || { fail "$bin not installed"; continue; }
    answer=$(env -u DISPLAY -u WAYLAND_DISPLAY "$bin" --version) || fail "$program --version exited non-zero"
    [ "$answer" = "$program $version" ] && ok "$program --version: $answer" || fail "$program --version said '$answer'"
    env -u DISPLAY -u WAYLAND_DISPLAY "$bin" --help >"$tmp/help" || fail "$program --help exited non-zero"
    grep -q "usage:" "$tmp/help" && grep -q "$program" "$tmp/help" && ok "$program --help" \
        || fail "$program --help printed no usage"
done

desktop=$prefix/share/applications/$app_id.desktop
desktop-file-validate "$desktop" && ok "desktop-file-validate $app_id.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$prefix/share/metainfo/$app_id.metainfo.xml" >"$tmp/appstream" 2>&1 \
    && ok "appstreamcli validate --no-net $app_id.metainfo.xml" || { cat "$tmp/appstream"; fail "appstreamcli validate"; }
grep -q "^Icon=$app_id\$" "$desktop" || fail "desktop entry names another icon"

for size in 16 24 32 48 64 128 256; do
    png=$prefix/share/icons/hicolor/${size}x${size}/apps/$app_id.png
    [ "$(identify -format '%wx%h' "$png" 2>/dev/null)" = "${size}x${size}" ] || fail "icon $png missing or of another size"
done
[ -f "$prefix/share/icons/hicolor/scalable/apps/$app_id.svg" ] || fail "scalable icon missing"
ok "icons"

for page in QMX5 qmx5ctl qmx5-sim zqmSetupMenu; do
    man_file=$prefix/share/man/man1/$page.1.gz
    [ -f "$man_file" ] || { fail "man page $page.1.gz missing"; continue; }
    MANWIDTH=80 man --warnings -l "$man_file" >"$tmp/man.txt" 2>"$tmp/man.err" || fail "man -l $page.1.gz"
    [ ! -s "$tmp/man.err" ] || { cat "$tmp/man.err"; fail "man -l $page.1.gz warns"; }
    grep -q "$page" "$tmp/man.txt" || fail "man page $page renders without its name"
done
ok "man pages"

# The program loads its sounds and printing from beside its own folder.
for module in qmx5sounds qmx5print; do
    file=$prefix/bin/../lib/qmx5/lib$module.so
    [ -f "$file" ] || { fail "$module module not beside the program"; continue; }
    ! ldd "$file" | grep -q "not found" || fail "$module module lacks a library"
done
ok "modules"

for sound in chimes chord tada; do
    [ -f "$prefix/share/qmx5/sounds/$sound.wav" ] || fail "sound $sound.wav missing"
done
[ -f "$prefix/share/doc/qmx5/manual.md" ] || fail "manual.md missing"
if [ -f "$prefix/share/doc/qmx5/manual.html" ]; then
    for image in $(sed -n 's/.*<img[^>]*src="\([^"]*\)".*/\1/p' "$prefix/share/doc/qmx5/manual.html"); do
        [ -f "$prefix/share/doc/qmx5/$image" ] || fail "manual.html shows $image, which is not installed"
    done
    ok "manual.html and its images"
fi

echo "== cpack -G DEB"
(cd "$build" && cpack -G DEB) >"$tmp/cpack.log" 2>&1 || { cat "$tmp/cpack.log"; exit 1; }
deb=$build/qmx5_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || { fail "no $deb"; exit 1; }
ok "$deb"
dpkg-deb -c "$deb" | awk '{ print $6 }' >"$tmp/contents"
for path in ./usr/bin/QMX5 ./usr/bin/qmx5ctl ./usr/bin/qmx5-sim ./usr/bin/zqmSetupMenu \
    ./usr/share/applications/$app_id.desktop ./usr/share/metainfo/$app_id.metainfo.xml \
    ./usr/share/icons/hicolor/scalable/apps/$app_id.svg ./usr/share/icons/hicolor/48x48/apps/$app_id.png \
    ./usr/share/man/man1/qmx5ctl.1.gz ./usr/share/man/man1/qmx5-sim.1.gz ./usr/share/man/man1/QMX5.1.gz \
    ./usr/share/doc/qmx5/copyright ./usr/share/doc/qmx5/manual.md ./usr/share/qmx5/sounds/chimes.wav \
    ./usr/lib/qmx5/libqmx5sounds.so ./usr/lib/qmx5/libqmx5print.so; do
    grep -qx "$path" "$tmp/contents" || fail "package lacks $path"
done
ok "package contents"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for library in libc6 libqt6core6 libqt6widgets6 libqt6serialport6 libudev1 libqt6printsupport6; do
    echo "$depends" | grep -q "$library" || fail "Depends lacks $library"
done

if command -v lintian >/dev/null; then
    echo "== lintian"
    lintian --tag-display-limit 0 "$deb" >"$tmp/lintian" 2>&1 || true
    cat "$tmp/lintian"
    if grep -q '^E:' "$tmp/lintian"; then fail "lintian reports errors"; else ok "lintian: no errors"; fi
else
    echo "lintian not installed: skipped"
fi

if [ "$failures" -eq 0 ]; then
    echo "install check passed"
else
    echo "install check: $failures failure(s)"
    exit 1
fi
