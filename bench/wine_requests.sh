#!/usr/bin/env bash
# Counts the Windows program's requests to wineserver a tick, at one slider position: the loop
# of wine-bench.exe run for SECONDS under a wineserver of a prefix of this script's own that
# traces every request (wineserver -f -d1), on an X server of its own. Prints the ticks, the
# requests between the start of the run's timer and its end, and the commonest of them.
#   wine_requests.sh PREFIX WINE-BENCH.EXE [POSITION [SECONDS]]
set -euo pipefail
wine_tests=$(dirname "$0")/../tests/wine
prefix=$(realpath -m "$1")
program=$2
position=${3:-200}
seconds=${4:-3}
bash "$wine_tests/wine_prefix.sh" "$prefix"
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
trace=$(mktemp)
source "$(dirname "$0")/../tests/xsession/own_x_server.sh"
own_x_server 'wineserver -k 2>/dev/null || true; rm -f "$trace"'
wineserver -f -d1 2>"$trace" &
server=$!
ticks=$(wine "$program" "$position" "$seconds" | tr -d '\r')
wineserver -k 2>/dev/null || true
wait $server || true
echo "$ticks"
python3 - "$trace" "$(echo "$ticks" | awk '{print $2}')" "$seconds" <<'PY'
import collections, re, sys
trace, ticks, seconds = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
request = re.compile(r'^([0-9a-f]{4}): ([a-z_]+)\( (.*)')
rate = 'rate=%08x' % (seconds * 1000)
counts, thread, timer, counting = collections.Counter(), None, None, False
for line in open(trace, errors='replace'):
    match = request.match(line)
    if not match:
        continue
    who, name, fields = match.groups()
    if not counting and thread is None and name == 'set_win_timer' and rate in fields:
        thread, timer, counting = who, re.search(r'id=([0-9a-f]+)', fields).group(1), True
        continue
    if counting and who == thread and name == 'kill_win_timer' and 'id=' + timer in fields:
        break
    if counting:
        counts[name] += 1
total = sum(counts.values())
print(f'requests: {total} for {ticks} ticks, {total / ticks:.3f} a tick')
for name, count in counts.most_common(10):
    print(f'  {name}: {count} ({count / ticks:.4f} a tick)')
PY
