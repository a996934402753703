#!/usr/bin/env bash
# Enter on a home card → the detail page, alone: the demo server with 5,000 items, a profile
# signed in to it, then rounds of the app (or of several builds of it, interleaved, the order
# turned each round) with the start bench's probe in its "detail" plan: the home page settled
# and 5 s at rest, Down three times, then Enter on the focused card and Escape back, OPENS
# times. The first open of a start shows the page for the first time; the later ones again. A first round
# warms the caches and is not counted. Medians per build at the end.
#
# Usage: bench/detail_bench.sh [ROUNDS] [OPENS] [APP...]
# OpenGL: run under `xvfb-run -a -s "-screen 0 1920x1080x24"`; ORVANE_BENCH_SOFTWARE=1 for
# Qt's software scene graph offscreen. APP defaults to the build's app; builds what it runs
# into the build (ORVANE_BUILD_DIR, default build/) first.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${ORVANE_BUILD_DIR:-$root/build}
rounds=${1:-5}
opens=${2:-5}
apps=("${@:3}")
((${#apps[@]})) || apps=("$build/app/orvane")

ORVANE_JOBS=${ORVANE_JOBS:-4} "$root/scripts/build.sh" --target orvane orvane-demo-server orvane-demo-sign-in \
    start_probe >&2

if [[ ${ORVANE_BENCH_SOFTWARE:-} == 1 ]]; then
    export QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software
else
    [[ -n ${DISPLAY:-} ]] || { echo "OpenGL needs a display: run under xvfb-run" >&2; exit 1; }
    export QT_QPA_PLATFORM=xcb QSG_RHI_BACKEND=opengl
fi

# shellcheck source=demo_profile.sh
source "$root/bench/demo_profile.sh"

results=$profile/results
: >"$results"
run() { # round, app number, app
    local out=$profile/probe start
    rm -f "$out"
    start=$(python3 -c 'import time; print(time.clock_gettime_ns(time.CLOCK_MONOTONIC))')
    if ! ORVANE_PROBE_PLAN=detail ORVANE_PROBE_OPENS=$opens ORVANE_PROBE_OUT=$out ORVANE_PROBE_START_NS=$start \
        LD_PRELOAD=$build/bench/libstart_probe.so timeout 300 "$3" >"$profile/app.log" 2>&1 || [[ ! -s $out ]]; then
        echo "round $1, app $2: no figures; its log ends:" >&2
        tail -n 8 "$profile/app.log" >&2
        return
    fi
    echo "round $1, app $2 ($3): $(grep -E '^(detail_|failed|#)' "$out" | tr '\n' ' ')"
    ((${1} > 0)) && sed "s/^/$2 $1 /" "$out" >>"$results"
    return 0
}

echo "load average at start: $(cut -d' ' -f1-3 /proc/loadavg)"
for ((round = 0; round <= rounds; ++round)); do
    order=$(seq 0 $((${#apps[@]} - 1)))
    ((round % 2)) && order=$(echo "$order" | tac)
    for n in $order; do
        run "$round" "$n" "${apps[$n]}"
    done
    echo "  load average: $(cut -d' ' -f1-3 /proc/loadavg)"
done

python3 - "$results" "${apps[@]}" <<'PY'
import statistics, sys
from collections import defaultdict
opens = defaultdict(list)  # (app, name, round) → that start's values in order
for line in open(sys.argv[1]):
    parts = line.split()
    if len(parts) == 4 and parts[2].startswith("detail_"):
        opens[(int(parts[0]), parts[2], parts[1])].append(float(parts[3]))
med = lambda v: f"{statistics.median(v):.0f}" if v else "-"
print("\nmedians (ms): the first open of a start | the later opens")
for n, app in enumerate(sys.argv[2:]):
    row = []
    for what in ("first", "shown", "settled"):
        starts = [v for (a, name, _), v in opens.items() if a == n and name == "detail_" + what]
        row.append(f"{what} {med([v[0] for v in starts])} | {med([x for v in starts for x in v[1:]])}")
    print(f"app {n} ({app}): " + ", ".join(row))
PY
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
