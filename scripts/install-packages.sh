#!/usr/bin/env bash
# Installs what is missing of the named sections of packages.txt. Usage: install-packages.sh SECTION...
set -euo pipefail
list="$(dirname "$0")/../packages.txt"

mapfile -t wanted < <(awk -v sections=" $* " '
    /^\[/ { active = index(sections, " " substr($0, 2, length($0) - 2) " "); next }
    active && /^[a-z]/ { print $1 }' "$list")

if ! command -v dpkg-query >/dev/null || ! command -v apt-get >/dev/null; then
    echo "There is no apt here. If the build fails, install your system's equivalents of: ${wanted[*]}" >&2
    exit 0
fi

missing=()
for package in "${wanted[@]}"; do
    [[ $(dpkg-query -W -f '${db:Status-Status}' "$package" 2>/dev/null) == installed* ]] || missing+=("$package")
done
((${#missing[@]})) || exit 0

echo "Installing ${missing[*]}"
as_root=()
((EUID == 0)) || as_root=(sudo)
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
