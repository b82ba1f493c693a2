#!/bin/sh
# Takes the user manual's screenshots (docs/images/*.png): starts qmx5-sim and
# a portable copy of QMX5 in a scratch folder under Xvfb, drives the window
# with xdotool as a user would, and shoots it with ImageMagick's import.
# Needs xvfb, xdotool and imagemagick (scripts/install-deps.sh) and a build.
#
#   scripts/screenshots.sh [BUILD_DIR]
#
# The clicks are at window positions of the current layout (a 1280x800
# screen gives a 960x600 window); after a layout change, look at the
# pictures and move the positions below.
set -eu

here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
out=$here/docs/images

if [ "${QMX5_SHOTS_INSIDE:-}" != 1 ]; then
    for tool in xvfb-run xdotool import; do
        command -v $tool >/dev/null || { echo "screenshots: $tool missing (scripts/install-deps.sh)" >&2; exit 2; }
    done
    QMX5_SHOTS_INSIDE=1 exec xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$build"
fi

work=$(mktemp -d)
sim=
tool=
cleanup() {
    [ -z "$tool" ] || kill "$tool" 2>/dev/null || true
    [ -z "$sim" ] || kill "$sim" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT INT TERM
mkdir -p "$out"

# A portable copy: the settings file beside the program names the simulator.
cp "$build/bin/QMX5" "$work/QMX5"
printf '[COMPORT]\r\nPortName=%s\r\n' "$work/port" >"$work/QMX5.ini"
t=$here/data/transcripts
"$build/bin/qmx5-sim" --link "$work/port" --press-delay 700 --play-once \
    "$t/nec_repeats.txt" "$t/sony12_three_frames.txt" "$t/kaseikyo_single.txt" \
    "$t/formats/sharp.txt" "$t/formats/jvc-h16.txt" "$t/formats/philips.txt" \
    >"$work/sim.log" 2>&1 </dev/null &
sim=$!
for _ in $(seq 50); do [ -e "$work/port" ] && break; sleep 0.1; done

"$work/QMX5" >"$work/tool.log" 2>&1 &
tool=$!
window=
for _ in $(seq 100); do
    window=$(xdotool search --name "Q-MX5 Tool" 2>/dev/null | head -1) && [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || { echo "screenshots: the window did not appear" >&2; cat "$work/tool.log" >&2; exit 1; }
sleep 1.5

# The window's top-left corner on the screen, for shots that include menus.
eval "$(xdotool getwindowgeometry --shell "$window")"
crop=${WIDTH}x${HEIGHT}+${X}+${Y}
shot() { import -window root -crop "$crop" +repage "$out/$1.png"; echo "docs/images/$1.png"; }
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; sleep "${3:-0.5}"; }
double_click() { xdotool mousemove --window "$window" "$1" "$2" click --repeat 2 --delay 80 1; sleep 0.5; }
# Keys for whatever holds the keyboard (an open menu, a modal dialog).
typed() { xdotool key "$@" 2>/dev/null; sleep 0.5; }

# Where the controls are (window coordinates).
learn_x=40;     learn_y=63      # "学習 Off" / "学習 On"
write_x=437;    write_y=34      # "Q-MXに登録"
status_x=600;   status_y=$((HEIGHT - 11))   # status bar, right of the panels
menu_x=40;      menu_y=9        # "ﾌｧｲﾙ (File)"; its items below
update_y=168;   com_y=192       # "Q-MX5の更新(Update)", "通信の設定 (Com)"
panel_x=500;    panel_y=63      # empty part of the control panel

shot main

# Learning: each capture lands in the next row.
click $learn_x $learn_y 7
click $learn_x $learn_y 1
click 60 229 0.5   # the first learned row
shot learning

# Expert mode ("*"), then the control panel's stages up to the full one.
double_click $status_x $status_y
double_click $panel_x $panel_y
double_click $panel_x $panel_y
shot expert

click $menu_x $menu_y
shot file-menu
typed Escape

# A dialog, shot on its own and closed with Escape.
shot_dialog() {
    dialog=
    for _ in $(seq 30); do
        dialog=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1) && [ -n "$dialog" ] && break
        sleep 0.1
    done
    [ -n "$dialog" ] || { echo "screenshots: no dialog \"$1\"" >&2; return 1; }
    sleep 0.5
    eval "$(xdotool getwindowgeometry --shell "$dialog")"
    import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$out/$2.png"
    echo "docs/images/$2.png"
    xdotool windowfocus "$dialog" 2>/dev/null || true
    typed Escape
}

click $write_x $write_y 0.5
shot_dialog "Q-MX5 Learning Table Write" table-write

click $menu_x $menu_y
click $menu_x $update_y
shot_dialog "Q-MX5 Firmware Update" firmware-update

click $menu_x $menu_y
click $menu_x $com_y
shot_dialog "通信ﾊﾟﾗﾒｰﾀ設定" com-settings
