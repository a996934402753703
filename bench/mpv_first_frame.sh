#!/usr/bin/env bash
# Time to the first frame of a clip: the libmpv engine (loadVideo to its first progress
# event) against the mpv program (`mpv --vo=null --ao=null --frames=1`, whole run),
# interleaved round by round, then the medians and their ratio (target: at most 1.2).
# The engine plays network streams only, so a local clip is served from 127.0.0.1 and both
# play it from there; a URL is played as it is.
#
# Usage: bench/mpv_first_frame.sh [CLIP or URL] [ROUNDS]
# Needs the build (ORVANE_BUILD_DIR, default build/) and the Debian package mpv.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${ORVANE_BUILD_DIR:-$root/build}
program=$build/bench/mpv_first_frame
rounds=${2:-9}

command -v mpv >/dev/null || { echo "the mpv program is missing (apt-get install mpv)" >&2; exit 2; }
[[ -x $program ]] || { echo "build the target mpv_first_frame first ($program)" >&2; exit 2; }

work=$(mktemp -d)
server=
trap '[[ -n $server ]] && kill "$server"; rm -rf "$work"' EXIT
clip=${1:-}
if [[ -z $clip ]]; then
    clip=$work/clip.mp4
    ffmpeg -nostdin -loglevel error -y -f lavfi -i testsrc=duration=5:size=640x360:rate=25 \
        -f lavfi -i sine=duration=5 -c:v libx264 -c:a aac -shortest -movflags +faststart "$clip"
fi
if [[ $clip != *://* ]]; then
    port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
    python3 -m http.server "$port" -b 127.0.0.1 -d "$(dirname "$clip")" >/dev/null 2>&1 &
    server=$!
    name=$(python3 -c 'import sys, urllib.parse; print(urllib.parse.quote(sys.argv[1]))' "$(basename "$clip")")
    clip=http://127.0.0.1:$port/$name
    for _ in $(seq 100); do curl -sf -o /dev/null -r 0-0 "$clip" && break; sleep 0.1; done
fi

# The engine reads its settings from the preference store: start from the defaults.
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache
export XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

engine_ms=() cold_ms=() mpv_ms=()
for ((i = 0; i < rounds; i++)); do
    read -r load cold < <("$program" "$clip" 1 2>>"$work/engine.log") || { cat "$work/engine.log" >&2; exit 1; }
    engine_ms+=("$load")
    cold_ms+=("$cold")
    start=$(date +%s%N)
    mpv --no-config --really-quiet --vo=null --ao=null --frames=1 "$clip" >/dev/null
    end=$(date +%s%N)
    mpv_ms+=("$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", (b - a) / 1e6 }')")
done

median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "%.1f", m }'; }
engine_median=$(median "${engine_ms[@]}")
cold_median=$(median "${cold_ms[@]}")
mpv_median=$(median "${mpv_ms[@]}")

echo "clip:   $clip ($rounds rounds, interleaved)"
echo "engine: ${engine_ms[*]} ms"
echo "engine with its creation: ${cold_ms[*]} ms"
echo "mpv:    ${mpv_ms[*]} ms"
echo "median engine ${engine_median} ms, mpv ${mpv_median} ms, ratio $(awk -v e="$engine_median" -v m="$mpv_median" 'BEGIN { printf "%.2f", e / m }') (target <= 1.2)"
echo "with the engine's creation: median ${cold_median} ms, ratio $(awk -v e="$cold_median" -v m="$mpv_median" 'BEGIN { printf "%.2f", e / m }')"
