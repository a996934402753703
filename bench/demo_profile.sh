# Sourced by the benches that drive the app against the demo server: starts the demo server
# on 127.0.0.1 with 5,000 items (its "Films" library holds 2,637) and signs a fresh profile in
# to it. Sets `profile` (removed at exit, the server stopped) and `server`, and exports the
# profile's XDG folders. Needs `build` (the build folder) and the demo programs built in it.

profile=$(mktemp -d "${TMPDIR:-/tmp}/orvane-bench.XXXXXX")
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
