#!/usr/bin/env bash
# Times how long the studio takes to show its main frame, measures the processor time that it uses while it waits for
# the user, and closes it. Each run starts with empty settings. Run it on a display with a window manager:
#   tests/support/with-display.sh benchmarks/shell/start-up.sh build/bin/AmbrixEval
set -euo pipefail

program=$(realpath "${1:?Give the path of AmbrixEval.}")
runs=${RUNS:-5}
idle_seconds=${IDLE_SECONDS:-20}
ticks_per_second=$(getconf CLK_TCK)

# User and system time of a process, in clock ticks.
processor_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

settings=$(mktemp -d)
trap 'rm -rf "$settings"' EXIT

for run in $(seq "$runs"); do
    rm -rf "${settings:?}"/*
    start=$(date +%s%N)
    XDG_CONFIG_HOME=$settings "$program" >/dev/null 2>&1 &
    studio=$!
    window=$(xdotool search --sync --onlyvisible --name '^Ambrix Dava$' | head -n 1)
    up=$(( ($(date +%s%N) - start) / 1000000 ))

    # The splash screen goes by itself; the welcome screen waits for the user as the main frame does.
    sleep 4
    before=$(processor_ticks "$studio")
    sleep "$idle_seconds"
    idle=$(( $(processor_ticks "$studio") - before ))

    for dialog in $(xdotool search --onlyvisible --name '^Welcome to '); do
        xdotool windowactivate --sync "$dialog" key Escape
    done
    xdotool windowactivate --sync "$window" key alt+F4
    code=0
    wait "$studio" || code=$?
    printf 'run %d: main frame up in %d ms; %d ms of processor time in %d s of idling; exit code %d\n' \
        "$run" "$up" $(( idle * 1000 / ticks_per_second )) "$idle_seconds" "$code"
done
