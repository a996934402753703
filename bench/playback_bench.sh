#!/usr/bin/env bash
# What playing a film costs: a 1080p H.264 clip played for 30 s in Orvane's player page (the
# app itself, signed in to the demo server, its home page under the player) against
# `mpv --vo=gpu` in a window of the same size with the same hardware-decoding setting (Orvane's
# default, auto-safe). Rounds interleave the two, which goes first alternating. Each run is
# measured from /proc over the same 30 s, starting 3 s after the player asked for the clip:
# CPU seconds (user + system, every thread), the peak resident memory (VmHWM, from the start of
# the process: the app's pages count), the resident memory at the end (VmRSS), and the frames
# each drew in the window (mpv: frames reached less frames dropped, over its IPC socket; the
# app: the window's frames, counted from the scene graph's QSG_RENDER_TIMING lines, one per
# video frame shown while the interface rests): on a loaded machine a player drops the frames
# it cannot draw in time, so CPU seconds are also given per frame drawn. Prints each run, the
# medians, the ratios of the medians (targets: CPU at most 1.2x, memory at most 1.3x) and the
# load average. With ORVANE_BENCH_SMAPS=<folder>, each run's /proc/PID/smaps at the end of its
# window is kept there (<round>-<player>.smaps), to see where the memory goes by mapping.
#
# Run it on a display of 1920x1080 (users draw with OpenGL; here Mesa under Xvfb):
#   xvfb-run -a -s "-screen 0 1920x1080x24" bench/playback_bench.sh [ROUNDS]
# Needs the Debian mpv package (the anchor) and ffmpeg; builds orvane and the demo tools into
# the build (ORVANE_BUILD_DIR, default build/) first. The clip is made once into the build's
# bench-media/ (video only: the machine has no sound device, so neither player has audio to
# play).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${ORVANE_BUILD_DIR:-$root/build}
rounds=${1:-3}
window=30
settle=3

command -v mpv >/dev/null || { echo "playback_bench: install the mpv package (apt-get install mpv)" >&2; exit 2; }
[[ -n ${DISPLAY:-} ]] || { echo "playback_bench: needs a display (xvfb-run, see the head of this file)" >&2; exit 2; }
if [[ -z ${ORVANE_BENCH_SKIP_BUILD:-} ]]; then
    "$root/scripts/build.sh" --target orvane orvane-demo-server orvane-demo-sign-in >&2
fi

[[ -z ${ORVANE_BENCH_SMAPS:-} ]] || mkdir -p "$ORVANE_BENCH_SMAPS"

media=$build/bench-media
clip=$media/film-1080p.mp4
if [[ ! -s $clip ]]; then
    mkdir -p "$media"
    # A moving test pattern at a streamed film's bit rate.
    ffmpeg -nostdin -loglevel error -y -f lavfi -i "testsrc2=size=1920x1080:rate=24:duration=45" \
        -c:v libx264 -preset veryfast -b:v 5M -maxrate 6M -bufsize 10M \
        -pix_fmt yuv420p -profile:v high -movflags +faststart -f mp4 "$clip.part"
    mv "$clip.part" "$clip"
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/playback-bench.XXXXXX")
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

free_port() { python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }

# The clip over loopback HTTP (the engine plays network streams only); both players read it
# from here, and its log says when a player asked for it.
clip_port=$(free_port)
python3 -u -m http.server "$clip_port" -b 127.0.0.1 -d "$media" 2>"$work/clip-server.log" >/dev/null &
pids+=($!)
url=http://127.0.0.1:$clip_port/$(basename "$clip")
for _ in $(seq 100); do curl -sf -o /dev/null -r 0-0 "$url" && break; sleep 0.1; done

# A profile signed in to the demo server, as tools/demo makes it, so the home page is full.
mkdir -p "$work/config" "$work/data" "$work/cache" "$work/runtime"
chmod 700 "$work" "$work/runtime"
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache XDG_RUNTIME_DIR=$work/runtime
ORVANE_DEMO_PASSWORD=$(LC_ALL=C tr -dc 'A-Za-z0-9' </dev/urandom | head -c 16 || true)
export ORVANE_DEMO_PASSWORD
"$build/tools/demo-server/orvane-demo-server" --kind emby --items 300 --port 0 \
    --media-dir "$build/demo-media" --port-file "$work/port" >"$work/demo-server.log" 2>&1 &
pids+=($!)
for _ in $(seq 1200); do [[ -s $work/port ]] && break; sleep 0.25; done
[[ -s $work/port ]] || { echo "playback_bench: the demo server did not start" >&2; exit 1; }
"$build/tools/demo-sign-in/orvane-demo-sign-in" --kind emby --server "http://127.0.0.1:$(<"$work/port")" \
    --user demo >/dev/null 2>&1
unset ORVANE_DEMO_PASSWORD

link="orvane://play?type=url&url=$(python3 -c 'import base64, sys, urllib.parse
print(urllib.parse.quote(base64.b64encode(sys.argv[1].encode()).decode(), safe=""))' "$url")"

# CPU seconds of a process so far (user + system of every thread).
cpu_seconds() {
    awk -v tick="$(getconf CLK_TCK)" '{ sub(/^.*\) /, ""); printf "%.2f", ($12 + $13) / tick }' "/proc/$1/stat"
}
# A /proc/PID/status figure in MiB.
status_mib() { awk -v key="$2:" '$1 == key { printf "%.0f", $2 / 1024 }' "/proc/$1/status"; }
# Frames drawn so far: by the app, its window's frames; by mpv, frames reached less those
# dropped, asked over its IPC socket.
frames_drawn() {
    if [[ $1 == orvane ]]; then
        grep -c "syncAndRender: frame rendered\|Frame rendered" "$work/player.log" || true
        return
    fi
    python3 - "$1" <<'PYTHON'
import json, socket, sys
s = socket.socket(socket.AF_UNIX)
s.connect(sys.argv[1])
reader = s.makefile()
def get(name):
    s.sendall((json.dumps({"command": ["get_property", name], "request_id": 1}) + "\n").encode())
    for line in reader:
        answer = json.loads(line)
        if answer.get("request_id") == 1:
            return answer.get("data") or 0
print(get("estimated-frame-number") - get("frame-drop-count") - get("decoder-frame-drop-count"))
PYTHON
}
requests() { grep -c "GET /$(basename "$clip")" "$work/clip-server.log" || true; }

# Starts a player whose frames `frames_drawn $1` counts, waits for its first request of the clip, lets it
# settle and measures the window; prints "cpu peak resident frames".
measure() {
    local socket=$1 before pid start first
    shift
    before=$(requests)
    "$@" >"$work/player.log" 2>&1 &
    pid=$!
    for _ in $(seq 1200); do
        (($(requests) > before)) && break
        kill -0 "$pid" 2>/dev/null || { cat "$work/player.log" >&2; echo "playback_bench: $1 ended early" >&2; exit 1; }
        sleep 0.1
    done
    sleep "$settle"
    start=$(cpu_seconds "$pid")
    first=$(frames_drawn "$socket")
    sleep "$window"
    kill -0 "$pid" 2>/dev/null || { cat "$work/player.log" >&2; echo "playback_bench: $1 ended early" >&2; exit 1; }
    [[ -z ${ORVANE_BENCH_SMAPS:-} ]] || cp "/proc/$pid/smaps" "$ORVANE_BENCH_SMAPS/$smaps_name.smaps"
    local result
    result="$(awk -v a="$start" -v b="$(cpu_seconds "$pid")" 'BEGIN { printf "%.2f", b - a }') \
$(status_mib "$pid" VmHWM) $(status_mib "$pid" VmRSS) $(($(frames_drawn "$socket") - first))"
    # Printed only once the player has gone: the caller reads this line from a process
    # substitution and starts the next player as soon as it has it, and a new app started
    # while the last one is still shutting down finds it holding the single-instance socket.
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    echo "$result"
}

play_orvane() { QSG_RENDER_TIMING=1 measure orvane "$build/app/orvane" "$link"; }
# --gpu-sw lets mpv draw with Mesa's software OpenGL, which it refuses by default; the app
# draws with the same.
play_mpv() {
    measure "$work/mpv.sock" mpv --no-config --input-ipc-server="$work/mpv.sock" --vo=gpu --gpu-sw=yes --hwdec=auto-safe --geometry=1920x1080+0+0 --no-border \
        --keep-open=yes --really-quiet "$url"
}

median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

echo "round player cpu_s peak_mib resident_mib frames_drawn load_average"
o_cpu=() o_peak=() o_rss=() o_frames=() o_per=() m_cpu=() m_peak=() m_rss=() m_frames=() m_per=()
for ((i = 0; i < rounds; i++)); do
    for player in $( ((i % 2)) && echo "orvane mpv" || echo "mpv orvane"); do
        smaps_name=$((i + 1))-$player
        read -r cpu peak rss frames < <("play_$player")
        per=$(awk -v c="$cpu" -v f="$frames" 'BEGIN { printf "%.1f", (f > 0 ? 1000 * c / f : 0) }')
        echo "$((i + 1)) $player $cpu $peak $rss $frames $(cut -d' ' -f1-3 /proc/loadavg)"
        if [[ $player == orvane ]]; then o_cpu+=("$cpu") o_peak+=("$peak") o_rss+=("$rss") o_frames+=("$frames") o_per+=("$per")
        else m_cpu+=("$cpu") m_peak+=("$peak") m_rss+=("$rss") m_frames+=("$frames") m_per+=("$per"); fi
    done
done

report() {
    local name=$1 orvane=$2 mpv=$3 target=$4
    awk -v n="$name" -v o="$orvane" -v m="$mpv" -v t="$target" \
        'BEGIN { r = m > 0 ? o / m : 0; printf "%-22s orvane %8.1f  mpv %8.1f  ratio %.2fx", n, o, m, r
                 if (t == "") print ""; else printf "  target <= %.1fx  %s\n", t, r <= t ? "met" : "NOT MET" }'
}
echo "medians of $rounds rounds, ${window} s of 1080p H.264 each:"
report "CPU seconds" "$(median "${o_cpu[@]}")" "$(median "${m_cpu[@]}")" 1.2
report "CPU ms per frame drawn" "$(median "${o_per[@]}")" "$(median "${m_per[@]}")" 1.2
report "frames drawn" "$(median "${o_frames[@]}")" "$(median "${m_frames[@]}")" ""
report "peak memory (MiB)" "$(median "${o_peak[@]}")" "$(median "${m_peak[@]}")" 1.3
report "resident memory (MiB)" "$(median "${o_rss[@]}")" "$(median "${m_rss[@]}")" 1.3
# Both players decode every frame but draw only those they can in time; CPU seconds compare
# like work only when both drew about as many frames, otherwise the figure per frame does.
awk -v o="$(median "${o_frames[@]}")" -v m="$(median "${m_frames[@]}")" 'BEGIN {
    if (o > 1.1 * m || m > 1.1 * o)
        printf "note: the players drew %.2fx as many frames as each other; CPU seconds compare unlike work, see CPU per frame\n", (o > m ? o / m : m / o) }'
