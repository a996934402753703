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

profile=$(mktemp -d "${TMPDIR:-/tmp}/orvane-start-bench.XXXXXX")
server_pid=
cleanup() {
    if [[ -n $server_pid ]]; then kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
    rm -rf "$profile"
}
trap cleanup EXIT

mkdir -p "$profile/config" "$profile/data" "$profile/cache" "$profile/runtime"
chmod 700 "$profile" "$profile/runtime"
# A runtime folder of its own too: an app started elsewhere by the same user would otherwise
# take each start's hand-over and the started app would end at once.
export XDG_CONFIG_HOME=$profile/config XDG_DATA_HOME=$profile/data XDG_CACHE_HOME=$profile/cache \
    XDG_RUNTIME_DIR=$profile/runtime
ORVANE_DEMO_PASSWORD=$(LC_ALL=C tr -dc 'A-Za-z0-9' </dev/urandom | head -c 16 || true)
export ORVANE_DEMO_PASSWORD

"$build/tools/demo-server/orvane-demo-server" --kind emby --items 5000 --port 0 \
    --media-dir "$build/demo-media" --port-file "$profile/port" >"$profile/server.log" 2>&1 &
server_pid=$!
for ((i = 0; i < 1200; i++)); do
    [[ -s $profile/port ]] && break
    kill -0 "$server_pid" 2>/dev/null || { echo "the demo server did not start" >&2; exit 1; }
    sleep 0.25
done
[[ -s $profile/port ]] || { echo "the demo server did not start listening" >&2; exit 1; }
server=http://127.0.0.1:$(<"$profile/port")
"$build/tools/demo-sign-in/orvane-demo-sign-in" --kind emby --server "$server" --user demo >&2
unset ORVANE_DEMO_PASSWORD

"$build/bench/start_bench" --app "${ORVANE_START_APP:-$build/app/orvane}" --server "$server" --album Films --rounds "$rounds" \
    "${renderer[@]}"
