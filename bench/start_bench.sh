#!/usr/bin/env bash
# Start-up, memory and key response of the app against bare Qt Quick windows (start_bench):
# the demo server on 127.0.0.1 with 5,000 items (its "Films" library holds 2,637), a profile
# signed in to it, then interleaved rounds of the unchanged app and the bare windows, each
# measured from the inside by a preloaded probe. Medians, ratios and targets at the end.
#
# Usage: bench/start_bench.sh [ROUNDS] [software]
# OpenGL by default: run under `xvfb-run -a -s "-screen 0 1920x1080x24"`. Builds what it runs
# into the build (ORVANE_BUILD_DIR, default build/) first. ORVANE_START_APP runs another build of
# the app in its place (a copy kept from before a change, for interleaved runs).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${ORVANE_BUILD_DIR:-$root/build}
rounds=${1:-5}
renderer=()
[[ ${2:-} == software ]] && renderer=(--software)

ORVANE_JOBS=${ORVANE_JOBS:-4} "$root/scripts/build.sh" --target orvane orvane-demo-server orvane-demo-sign-in \
    start_bench bare_window start_probe >&2

# shellcheck source=demo_profile.sh
source "$root/bench/demo_profile.sh"

"$build/bench/start_bench" --app "${ORVANE_START_APP:-$build/app/orvane}" --server "$server" --album Films --rounds "$rounds" \
    "${renderer[@]}"
