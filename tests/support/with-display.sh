#!/usr/bin/env bash
# Runs a command on a private 1366 x 768 X display with a window manager, and ends both afterwards.
set -u
[[ $* != *--gtest_list_tests* ]] || exec "$@"

folder=$(mktemp -d)
servers=()
trap 'kill "${servers[@]}" 2>/dev/null; wait; rm -rf "$folder"' EXIT
mkfifo "$folder/display" "$folder/managed"

Xvfb -displayfd 3 -screen 0 "${AMBRIX_SCREEN:-1366x768}x24" -nolisten tcp -noreset 3>"$folder/display" >/dev/null 2>&1 &
servers+=($!)
read -r number <"$folder/display" || { echo "Xvfb did not start." >&2; exit 1; }

export DISPLAY=":$number" GDK_BACKEND=x11 NO_AT_BRIDGE=1 GSETTINGS_BACKEND=memory GIO_USE_VFS=local
export XDG_CONFIG_HOME="$folder/config" XDG_DATA_HOME="$folder/data"
mkdir "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"

openbox --startup "sh -c 'echo >$folder/managed'" >/dev/null 2>&1 &
servers+=($!)
read -r -t 60 <>"$folder/managed" || { echo "The window manager did not start." >&2; exit 1; }

"$@"
