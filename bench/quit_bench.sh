#!/usr/bin/env bash
# How long the app takes to quit (Ctrl+Q in its window) while a video plays and while it rests
# on its home page: the app signed in to the demo server, the video a clip over loopback HTTP
# opened by a play link. Each run waits for the window, for the player's request of the clip
# and a few seconds of play, then times the key press to the process's end. Prints each run,
# the medians and the load average; the target is that quitting while playing takes no longer
# than quitting otherwise (at most 1 s more).
#
# Run it on a display (users draw with OpenGL; here Mesa under Xvfb):
#   xvfb-run -a -s "-screen 0 1920x1080x24" bench/quit_bench.sh [ROUNDS] [mpv|vlc]
# Builds orvane and the demo tools into the build (ORVANE_BUILD_DIR, default build/) first,
# unless ORVANE_BENCH_SKIP_BUILD is set; ORVANE_QUIT_APP runs another build of the app.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${ORVANE_BUILD_DIR:-$root/build}
rounds=${1:-3}
engine=${2:-mpv}
settle=3
app=${ORVANE_QUIT_APP:-$build/app/orvane}

[[ -n ${DISPLAY:-} ]] || { echo "quit_bench: needs a display (xvfb-run, see the head of this file)" >&2; exit 2; }
command -v xdotool >/dev/null || { echo "quit_bench: install xdotool" >&2; exit 2; }
if [[ -z ${ORVANE_BENCH_SKIP_BUILD:-} ]]; then
    ORVANE_JOBS=${ORVANE_JOBS:-4} "$root/scripts/build.sh" --target orvane orvane-demo-server orvane-demo-sign-in >&2
fi

# shellcheck source=demo_profile.sh
source "$root/bench/demo_profile.sh"
work=$profile

# The engine the player page uses, as the settings page stores it.
[[ $engine == mpv || $engine == vlc ]] || { echo "quit_bench: the engine is mpv or vlc" >&2; exit 2; }
python3 - "$XDG_CONFIG_HOME/orvane/preferences.json" "$engine" <<'PYTHON'
import json, os, sys
path, engine = sys.argv[1], sys.argv[2]
values = json.load(open(path)) if os.path.exists(path) else {}
values["app.player.default"] = {"s": engine}  # a text, as the store types it
os.makedirs(os.path.dirname(path), exist_ok=True)
json.dump(values, open(path, "w"))
PYTHON

media=$build/bench-media
clip=$media/quit-clip.mp4
if [[ ! -s $clip ]]; then
    mkdir -p "$media"
    ffmpeg -nostdin -loglevel error -y -f lavfi -i "testsrc2=size=1280x720:rate=25:duration=120" \
        -f lavfi -i "sine=frequency=440:duration=120" -c:v libx264 -preset veryfast -pix_fmt yuv420p \
        -c:a aac -movflags +faststart -f mp4 "$clip.part"
    mv "$clip.part" "$clip"
fi
free_port() { python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }
clip_port=$(free_port)
python3 -u -m http.server "$clip_port" -b 127.0.0.1 -d "$media" 2>"$work/clip-server.log" >/dev/null &
clip_pid=$!
trap 'kill "$clip_pid" 2>/dev/null || true; cleanup' EXIT
url=http://127.0.0.1:$clip_port/$(basename "$clip")
for _ in $(seq 100); do curl -sf -o /dev/null -r 0-0 "$url" && break; sleep 0.1; done
link="orvane://play?type=url&url=$(python3 -c 'import base64, sys, urllib.parse
print(urllib.parse.quote(base64.b64encode(sys.argv[1].encode()).decode(), safe=""))' "$url")"
requests() { grep -c "GET /$(basename "$clip")" "$work/clip-server.log" || true; }

now() { date +%s.%N; }

# Starts the app (with a link: playing it), waits until it shows (and plays), presses Ctrl+Q in
# its window and prints the seconds from the key to the process's end.
quit_time() {
    local before pid window="" start end
    before=$(requests)
    "$app" "$@" >"$work/app.log" 2>&1 &
    pid=$!
    for _ in $(seq 1200); do
        window=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1 || true)
        [[ -n $window ]] && break
        kill -0 "$pid" 2>/dev/null || { cat "$work/app.log" >&2; echo "quit_bench: the app ended early" >&2; exit 1; }
        sleep 0.1
    done
    [[ -n $window ]] || { echo "quit_bench: no window" >&2; exit 1; }
    if (($#)); then
        for _ in $(seq 1200); do
            (($(requests) > before)) && break
            sleep 0.1
        done
        (($(requests) > before)) || { echo "quit_bench: the player never asked for the clip" >&2; exit 1; }
    fi
    sleep "$settle"
    kill -0 "$pid" 2>/dev/null || { cat "$work/app.log" >&2; echo "quit_bench: the app ended early" >&2; exit 1; }
    # No window manager runs here to activate a window: the input focus is set directly.
    xdotool windowfocus "$window"
    start=$(now)
    xdotool key --clearmodifiers ctrl+q
    while kill -0 "$pid" 2>/dev/null && ! grep -q '^State:.*Z' "/proc/$pid/status" 2>/dev/null; do sleep 0.01; done
    end=$(now)
    wait "$pid" 2>/dev/null || true
    awk -v a="$start" -v b="$end" 'BEGIN { printf "%.2f", b - a }'
}

median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

echo "round state quit_s load_average"
playing=() resting=()
for ((i = 0; i < rounds; i++)); do
    seconds=$(quit_time "$link")
    playing+=("$seconds")
    echo "$((i + 1)) playing $seconds $(cut -d' ' -f1-3 /proc/loadavg)"
    seconds=$(quit_time)
    resting+=("$seconds")
    echo "$((i + 1)) resting $seconds $(cut -d' ' -f1-3 /proc/loadavg)"
done
p=$(median "${playing[@]}")
r=$(median "${resting[@]}")
awk -v p="$p" -v r="$r" -v e="$engine" 'BEGIN {
    printf "medians (%s): quit while playing %.2f s, while resting %.2f s; target: at most 1 s more  %s\n",
        e, p, r, (p <= r + 1 ? "met" : "NOT MET") }'
