#!/usr/bin/env bash
# Time to the first picture of a clip: the libmpv engine drawing through its software render
# view (loadVideo to the first picture drawn) against libmpv on its own drawing through the
# same software render API (mpv_raw_first_frame: the load command to the first picture),
# interleaved round by round; prints the medians and the median of the per-round ratios
# (target: at most 1.05). Both exclude process start and player creation. The engine plays
# network streams only, so a local clip is served from 127.0.0.1 and both play it from there;
# a URL is played as it is.
#
# Usage: bench/mpv_first_frame.sh [CLIP or URL] [ROUNDS]
# Builds mpv_first_frame and mpv_raw_first_frame into the build (ORVANE_BUILD_DIR, default build/) first.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${ORVANE_BUILD_DIR:-$root/build}
program=$build/bench/mpv_first_frame
reference=$build/bench/mpv_raw_first_frame
rounds=${2:-9}

"$root/scripts/build.sh" --target mpv_first_frame mpv_raw_first_frame >&2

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

engine_ms=() cold_ms=() raw_ms=() ratios=()
for ((i = 0; i < rounds; i++)); do
    # Which goes first alternates, so neither always finds the clip warmer in the page cache.
    if ((i % 2)); then
        raw=$("$reference" "$clip" 1 2>>"$work/raw.log") || { cat "$work/raw.log" >&2; exit 1; }
    fi
    read -r load cold < <("$program" "$clip" 1 2>>"$work/engine.log") || { cat "$work/engine.log" >&2; exit 1; }
    if ! ((i % 2)); then
        raw=$("$reference" "$clip" 1 2>>"$work/raw.log") || { cat "$work/raw.log" >&2; exit 1; }
    fi
    engine_ms+=("$load")
    cold_ms+=("$cold")
    raw_ms+=("$raw")
    ratios+=("$(awk -v e="$load" -v r="$raw" 'BEGIN { printf "%.4f", e / r }')")
done

median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "%.3f", m }'; }

echo "clip:   $clip ($rounds rounds, interleaved; load average $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores)"
echo "engine: ${engine_ms[*]} ms"
echo "engine with its creation: ${cold_ms[*]} ms"
echo "libmpv: ${raw_ms[*]} ms"
echo "median engine $(median "${engine_ms[@]}") ms, libmpv $(median "${raw_ms[@]}") ms"
echo "median of per-round ratios: $(median "${ratios[@]}") (target <= 1.05)"
