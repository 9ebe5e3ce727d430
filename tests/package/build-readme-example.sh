#!/usr/bin/env bash
# Installs the project, then builds and runs the README's example against the installed package, outside the tree.
# Usage: build-readme-example.sh SOURCE_FOLDER BUILD_FOLDER [CMAKE_OPTION...]
set -euo pipefail
readme=$1/README.md build=$2
shift 2

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cd "$folder"

# Prints the README's first code block in a language.
block() { awk -v fence='```'"$1" '$0 == fence { inside = 1; next } inside && /^```/ { exit } inside' "$readme"; }

cmake --install "$build" --prefix prefix >/dev/null
if readelf --dynamic prefix/lib*/libAmbrix.so | grep -E 'libwx|libgtk|opencv|zint|zbar|dmtx|qrencode'; then
    echo "The library must link neither a window toolkit nor a reference of the tests." >&2
    exit 1
fi

block cmake >CMakeLists.txt
block cpp >main.cpp
cmake -S . -B build -G Ninja -DCMAKE_PREFIX_PATH="$folder/prefix" "$@" >/dev/null
cmake --build build
diff <(block text) <(build/example)
