#!/usr/bin/env bash
# tramzel-stream.exe under Wine writes, for a seed, the very bytes this build's tool writes, into
# a pipe or a file, in every kind and both encodings (the random source has no 128-bit
# multiplication on i686), and ends quietly with code 0 when its reader goes.
#   wine_stream.sh TRAMZEL-STREAM.EXE TRAMZEL-STREAM
set -euo pipefail
windows=$1
linux=$2
for kind in 0 1 2 3; do
    for encoding in cp1251 utf-8; do
        if ! cmp <(wine "$windows" --kind $kind --count 100000 --seed 77 --encoding $encoding) \
                 <("$linux" --kind $kind --count 100000 --seed 77 --encoding $encoding); then
            echo "kind $kind, $encoding: the streams differ"
            exit 1
        fi
    done
done
# Into a file, as into a pipe.
written=$(mktemp)
wine "$windows" --kind 1 --count 100000 --seed 78 > "$written"
if ! cmp "$written" <("$linux" --kind 1 --count 100000 --seed 78); then
    echo "into a file: the streams differ"
    exit 1
fi
rm -f "$written"
errors=$(mktemp)
set +o pipefail
wine "$windows" --kind 3 2>"$errors" | head -c 1000 >/dev/null
code=${PIPESTATUS[0]}
set -o pipefail
if [ "$code" -ne 0 ] || [ -s "$errors" ]; then
    echo "with its reader gone the tool ended with code $code and said: $(cat "$errors")"
    exit 1
fi
rm -f "$errors"
echo "wine stream: 8 streams into a pipe and one into a file byte for byte the same; a closed pipe ends it quietly"
