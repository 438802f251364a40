#!/usr/bin/env bash
# Runs a command while every core is kept busy by a CPU-bound loop of its own, as on a loaded
# machine, and ends the loops when it ends; its exit code is the command's.
#   bash scripts/with-busy-cores.sh bash scripts/setup.sh test
set -uo pipefail
[ $# -gt 0 ] || { echo "usage: $0 COMMAND [ARG...]" >&2; exit 2; }
loops=()
for _ in $(seq "$(nproc)"); do
    (while :; do :; done) &
    loops+=($!)
done
trap 'kill "${loops[@]}" 2>/dev/null' EXIT
"$@"
