#!/usr/bin/env bash
# The album's held Down alone, in quick interleaved rounds: per round each build of the app
# given (NAME=BINARY, in turn, the order alternating per round) goes from the settled home
# page straight to the album of the "Films" library (2,637 items) and holds Down at 20 a
# second for 5 s, then the bare grid of the album's size holds Down as well. Prints one line
# per run (frames a second, the longest gap, per press the processor time of the whole process,
# of its GUI thread and the pages it touched for the first time, and per frame the processor
# time of the drawing: the render thread and llvmpipe's threads, and of the render thread
# alone, whose work comes before the rasteriser's threads can share a frame) and the medians
# at the end.
# The drawing's time a frame moves far less with the machine's load than the frame rate. start_bench
# measures the same held Down after its whole walk; this skips the walk (20 s at rest, Down on
# home, the detail page), so a round takes seconds and can run under a profiler.
#
# Usage: bench/album_held.sh ROUNDS NAME=BINARY [NAME=BINARY...]
# OpenGL: run under `xvfb-run -a -s "-screen 0 1920x1080x24"`. ORVANE_HELD_WRAP is put before
# each app's command (e.g. "perf record -k mono -g -o /tmp/x.perf --"); the probe's output of
# each run is kept in $ORVANE_HELD_KEEP/<name>.<round> when that is set.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${ORVANE_BUILD_DIR:-$root/build}
rounds=${1:?rounds}
shift
(($# > 0)) || { echo "usage: $0 ROUNDS NAME=BINARY [NAME=BINARY...]" >&2; exit 2; }

ORVANE_JOBS=${ORVANE_JOBS:-3} "$root/scripts/build.sh" --target orvane-demo-server orvane-demo-sign-in \
    bare_window start_probe >&2

# shellcheck source=bench/demo_profile.sh
source "$root/bench/demo_profile.sh"

out=$profile/probe.out
declare -A fps cpu drawing gui render
run() { # name plan command...
    local name=$1 plan=$2
    shift 2
    rm -f "$out"
    env LD_PRELOAD="$build/bench/libstart_probe.so" ORVANE_PROBE_PLAN="$plan" ORVANE_PROBE_ALBUM=Films \
        ORVANE_PROBE_OUT="$out" ORVANE_PROBE_START_NS="$(python3 -c "import time; print(time.monotonic_ns())")" timeout 180 "$@" >"$profile/$name.log" 2>&1 || true
    local key=album_held
    [[ $plan == grid ]] && key=held
    local f g c p d u r
    figure() { awk -v k="${key}_$1" '$1 == k { print $2 }' "$out" 2>/dev/null || true; }
    f=$(figure fps) g=$(figure gap) c=$(figure cpu_per_press) p=$(figure faults_per_press)
    d=$(figure drawing_cpu_per_frame) u=$(figure gui_cpu_per_press) r=$(figure render_cpu_per_frame)
    printf '%-10s round %d: %6s frames/s, longest gap %6s ms; a press: %6s ms of processor (GUI thread %5s), %5s page faults; a frame: %5s ms drawing (render thread %5s); load %s\n' \
        "$name" "$round" "${f:-failed}" "${g:--}" "${c:--}" "${u:--}" "${p:--}" "${d:--}" "${r:--}" "$(cut -d' ' -f1-3 /proc/loadavg)"
    [[ -n $f ]] && fps[$name]+="$f " && cpu[$name]+="$c " && drawing[$name]+="$d " && gui[$name]+="$u " && render[$name]+="${r:-0} "
    if [[ -n ${ORVANE_HELD_KEEP:-} && -f $out ]]; then cp "$out" "$ORVANE_HELD_KEEP/$name.$round"; fi
}

builds=("$@")
for ((round = 1; round <= rounds; round++)); do
    order=("${builds[@]}")
    if ((round % 2 == 0)); then
        order=()
        for ((i = ${#builds[@]} - 1; i >= 0; i--)); do order+=("${builds[i]}"); done
    fi
    for build_app in "${order[@]}"; do
        # shellcheck disable=SC2086
        run "${build_app%%=*}" album ${ORVANE_HELD_WRAP:-} "${build_app#*=}"
    done
    run "bare grid" grid "$build/bench/bare_window" grid "$server" 2637
done

median() { tr ' ' '\n' | grep -v '^$' | sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print "-"; else if (NR % 2) print v[(NR + 1) / 2]; else printf "%.2f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
echo "medians:"
for name in "${!fps[@]}"; do
    printf '  %-10s %s frames/s, %s ms of processor a press (GUI thread %s), %s ms drawing a frame (render thread %s)\n' \
        "$name" "$(median <<<"${fps[$name]}")" "$(median <<<"${cpu[$name]}")" "$(median <<<"${gui[$name]}")" \
        "$(median <<<"${drawing[$name]}")" "$(median <<<"${render[$name]}")"
done
