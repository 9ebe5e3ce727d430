#!/usr/bin/env bash
# What a load of each kind of object file costs on 1.5 GB files: one whose first eight bytes are junk, one with the
# right signature and then random junk, and one with the right signature and then zeros. Each load runs in a fresh
# process under a 2 GB address-space limit and prints its outcome, seconds and peak memory. The files are sparse, in
# a temporary folder, and removed at the end.
#
#     benchmarks/files/object_files.sh BUILD_FOLDER
set -euo pipefail
tool="${1:-build}/benchmarks/load_object_file"
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
size=$((3 << 29))

printf '%-12s %-32s %s\n' kind file outcome
for kind in gauge calibration finder matcher font matrixcode image; do
    "$tool" "$kind" write "$folder/valid"
    head -c 8 /dev/urandom >"$folder/wrong signature"
    { head -c 4 "$folder/valid"; head -c 65536 /dev/urandom; } >"$folder/right signature, junk"
    head -c 4 "$folder/valid" >"$folder/right signature, zeros"
    for file in "wrong signature" "right signature, junk" "right signature, zeros"; do
        truncate -s "$size" "$folder/$file"
        printf '%-12s %-32s %s\n' "$kind" "$file" "$(ulimit -v 2000000 && "$tool" "$kind" load "$folder/$file")"
        rm -f "$folder/$file"
    done
done
