#!/usr/bin/env bash
# A new user's first steps, from start to exit, on the built studio with real keys and clicks: open a sample through
# the menu and the file dialog, threshold it, count its blobs, copy the recorded C++ script and exit through the menu,
# all without a toolkit warning.
# The copied script then becomes a program, built against the installed library, which must count as many blobs as
# the studio showed. Runs on a display of its own (with-display.sh).
# Usage: first-steps.sh BUILD_FOLDER [CMAKE_OPTION...]
set -euo pipefail
build=$1
shift

# Places in the client areas of windows that a person reaches with the mouse, at 1366 x 768 and the default font.
threshold_source=(141 214) threshold_same_as_source=(36 417) threshold_execute=(551 417) threshold_close=(561 465)
blobs_source=(91 257) blobs_encode=(230 479) blobs_results=(324 479)
declarations_pane=(1200 230) operations_pane=(1200 480)

readme=$(realpath "$(dirname "$0")/../../../README.md")
folder=$(mktemp -d) screen=$PWD/first-steps-failure.png
studio=
trap '[[ -z $studio ]] || kill "$studio" 2>/dev/null; rm -rf "$folder"' EXIT
cd "$folder"

fail() {
    echo "$*" >&2
    import -window root "$screen" 2>/dev/null && echo "The screen at that moment is $screen." >&2
    exit 1
}

# Waits, for as long as a loaded machine may need, for a visible window whose title matches, and prints its id.
# A search fails now and then when a window goes while it runs: it is tried again.
window() {
    local id deadline=$((SECONDS + 60))
    until id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1) && [[ -n $id ]]; do
        ((SECONDS < deadline)) || fail "No window \"$1\" appeared."
        sleep 0.3
    done
    echo "$id"
}

# Waits until no visible window's title matches, so that the next keys go where they are meant to.
gone() {
    local deadline=$((SECONDS + 60))
    while xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; do
        ((SECONDS < deadline)) || fail "The window \"$1\" did not close."
        sleep 0.3
    done
}

# Gives a window the keyboard, then types the keys one after the other, as a person would. A window that did not
# appear ends the test (its search has said which).
keys() {
    [[ -n $1 ]] || exit 1
    xdotool windowactivate --sync "$1"
    shift
    xdotool key --delay 250 "$@"
}

# Gives a window the keyboard and waits until it stays in place: a window that is still being placed would move
# from under the mouse.
settle() {
    local before now deadline=$((SECONDS + 60))
    xdotool windowactivate --sync "$1"
    now=$(xdotool getwindowgeometry "$1")
    until [[ $now == "${before-}" ]]; do
        ((SECONDS < deadline)) || fail "A window kept moving."
        before=$now
        sleep 0.5
        now=$(xdotool getwindowgeometry "$1")
    done
}

# Clicks at a place of a window's client area.
click() {
    settle "$1"
    xdotool mousemove --sync --window "$1" "$2" "$3" click 1
    sleep 0.5
}

# The window under the mouse: a list that drops down covers the place where it was clicked.
under_mouse() { xdotool getmouselocation --shell 2>/dev/null | sed -n 's/^WINDOW=//p'; }

# Chooses the first image of an image list: a click drops the list down and gives it the keyboard, Escape closes it,
# and Down takes the entry after none. A click that a busy machine lost is given again.
choose_first() {
    local beneath tries=0 deadline=$((SECONDS + 60))
    settle "$1"
    xdotool mousemove --sync --window "$1" "$2" "$3"
    beneath=$(under_mouse)
    until [[ $(under_mouse) != "$beneath" ]]; do
        ((++tries <= 5)) || fail "The image list did not drop down."
        xdotool click 1
        sleep 1
    done
    xdotool key Escape
    until [[ $(under_mouse) == "$beneath" ]]; do
        ((SECONDS < deadline)) || fail "The image list did not close."
        sleep 0.2
    done
    xdotool key Down
    sleep 0.5
}

# Prints the text of a pane of the script window: a click in it, then the keys that select all and copy.
copy_pane() {
    click "$1" "$2" "$3"
    xdotool key --delay 250 ctrl+Home ctrl+shift+End ctrl+c
    sleep 0.5
    xclip -o -selection clipboard
}

"$build/bin/AmbrixEval" >studio.log 2>&1 &
studio=$!

# Start: the welcome screen comes first.
keys "$(window '^Welcome to Ambrix Dava$')" Escape
gone '^Welcome to Ambrix Dava$'
main=$(window '^Ambrix Dava')

# Open a sample: Image > Open..., a path typed into the file dialog, and the image's variable name as proposed.
keys "$main" alt+g o
keys "$(window '^Open$')" ctrl+l
xdotool type --delay 20 "$build/share/Ambrix/Resources/Images/Parts.png"
xdotool key Return
keys "$(window '^New Image$')" Return
window '^Ambrix Dava - EBW8Image1 ' >/dev/null

# Threshold it in place: the image as source, "Same as source image", Execute, Close.
keys "$main" alt+i t
threshold=$(window '^Threshold$')
choose_first "$threshold" "${threshold_source[@]}"
click "$threshold" "${threshold_same_as_source[@]}"
click "$threshold" "${threshold_execute[@]}"
click "$threshold" "${threshold_close[@]}"
gone '^Threshold$'

# Count its blobs: ZarnObject > New ZarnObject Tool, the image as source, Encode, Results.
keys "$main" alt+o n
keys "$(window '^New ECodedImage2$')" Return
blobs=$(window '^codedImage1$')
choose_first "$blobs" "${blobs_source[@]}"
click "$blobs" "${blobs_encode[@]}"
click "$blobs" "${blobs_results[@]}"
shown=$(xdotool getwindowname "$(window ' objects - codedImage1$')")
shown=${shown%% *}

# Copy the C++ script: View > Script Window > C++ (Alt+V opens ZarnOCV first), then each of its two panes.
keys "$main" F10 Left Left Left Down Down Down Down Down Right Return
window '^Ambrix Dava - C\+\+ Script$' >/dev/null
copy_pane "$main" "${declarations_pane[@]}" >declarations.txt
copy_pane "$main" "${operations_pane[@]}" >operations.txt
grep -q '^EObjectSelection codedImage1ObjectSelection;' declarations.txt || fail "The declarations lack the selection."
grep -q 'codedImage1Encoder.Encode(EBW8Image1, codedImage1);' operations.txt || fail "The operations lack the encoding."

# Exit through the menu, without saving the thresholded sample.
keys "$main" alt+g x
keys "$(window '^Exiting Ambrix Studio$')" alt+n
status=0
timeout 60 tail --pid="$studio" -f /dev/null || fail "The studio did not end."
wait "$studio" || status=$?
studio=
[[ $status == 0 ]] || fail "The studio ended with status $status: $(cat studio.log)"
warnings=$(grep -v '^$' studio.log || true)
[[ -z $warnings ]] || fail "The studio printed warnings on the way: $warnings"

# The program as the README's last step makes it: the declarations at file scope, the include that it names below
# them, the operations in main (a failure ends it) and the README's line that prints the count.
include=$(grep -o '`#include <iostream>`' "$readme" | tr -d '`') || fail "The README names no include for its last line."
count=$(grep -o '`std::cout << codedImage1ObjectSelection[^`]*`' "$readme" | tr -d '`') ||
    fail "The README gives no line that prints the count."
{
    cat declarations.txt
    echo "$include"
    echo
    echo 'int main()'
    echo '{'
    sed 's|// Insert exception handling code here|throw;|' operations.txt
    echo "    $count"
    echo '}'
} >main.cpp
cat >CMakeLists.txt <<'LISTS'
cmake_minimum_required(VERSION 3.25)
project(first_steps CXX)
find_package(Ambrix REQUIRED)
add_executable(first_steps main.cpp)
target_link_libraries(first_steps Ambrix::Ambrix)
LISTS
cmake --install "$build" --prefix prefix >/dev/null
cmake -S . -B program -G Ninja -DCMAKE_PREFIX_PATH="$folder/prefix" "$@" >/dev/null
cmake --build program >/dev/null || fail "The copied script did not build: $(cat main.cpp)"
printed=$(program/first_steps) || fail "The copied script failed: $(cat main.cpp)"
echo "The studio showed $shown objects; the copied script printed: $printed"
[[ $printed == "$shown" ]]
