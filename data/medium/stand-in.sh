#!/bin/sh
# Plays an installer of the sample medium: says which one the menu started and
# waits until the user closes the note, as a real installer keeps the menu
# waiting until it ends. Nothing is installed.
text="$1 (stand-in of the sample medium): nothing is installed."
echo "$text"
if [ -n "$DISPLAY" ] && command -v zenity >/dev/null 2>&1; then
    zenity --info --title="$1" --text="$text"
elif [ -n "$DISPLAY" ] && command -v xmessage >/dev/null 2>&1; then
    xmessage -center -buttons OK "$text"
else
    sleep 3
fi
