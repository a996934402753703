#!/usr/bin/env bash
# Decoding a page of server items into the common records (the client's decode + convert)
# against simdjson's DOM parse of the same bytes and against node's JSON.parse of the same
# file, interleaved round by round; prints the medians of the per-round ratios (targets: at
# most 8x simdjson's parse, at most 0.8x JSON.parse) for a 10,000-item page and a 100-item
# page, and the breakdown (records alone, conversion alone). Every figure is processor time of
# the process (node's process.cpuUsage(), ours CLOCK_PROCESS_CPUTIME_ID): on a shared machine
# the wall clock measures how busy the others are.
#
# Usage: bench/server_page_bench.sh [ROUNDS]
# Builds the program into the build (ORVANE_BUILD_DIR, default build/) first; installs Debian's
# nodejs if missing.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${ORVANE_BUILD_DIR:-$root/build}
program=$build/bench/server_page_bench
rounds=${1:-11}

"$root/scripts/build.sh" --target server_page_bench >&2
[[ -x $program ]] || { echo "server_page_bench was not built (libbenchmark-dev and libsimdjson-dev?)" >&2; exit 2; }
if ! command -v node >/dev/null; then
    sudo=()
    [[ $(id -u) -ne 0 ]] && sudo=(sudo)
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends nodejs
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The median of three timed parses after one untimed one, in processor milliseconds.
node_parse='
const text = require("fs").readFileSync(process.argv[1], "utf8");
JSON.parse(text);
const times = [];
for (let i = 0; i < 3; ++i) {
    const start = process.cpuUsage();
    JSON.parse(text);
    const used = process.cpuUsage(start);
    times.push((used.user + used.system) / 1000);
}
times.sort((a, b) => a - b);
console.log(times[1].toFixed(3));'

for items in 10000 100; do
    "$program" --write-page "$work/page-$items.json" "$items"
    : >"$work/rounds-$items"
done
for ((round = 0; round < rounds; ++round)); do
    for items in 10000 100; do
        client=$("$program" --round "$items")
        node=$(node -e "$node_parse" "$work/page-$items.json")
        echo "$client $node" >>"$work/rounds-$items"
    done
done

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores"
for items in 10000 100; do
    python3 - "$work/rounds-$items" "$items" "$(stat -c %s "$work/page-$items.json")" <<'PY'
import statistics, sys
rows = [list(map(float, line.split())) for line in open(sys.argv[1])]
median = lambda values: statistics.median(values)
client = median(r[0] for r in rows)
print(f"{sys.argv[2]} items ({int(sys.argv[3]) / 1e6:.2f} MB), {len(rows)} rounds, medians:")
print(f"  decode + convert {client:.3f} ms (records {median(r[2] for r in rows):.3f} ms,"
      f" conversion {median(r[3] for r in rows):.3f} ms)")
print(f"  simdjson parse {median(r[1] for r in rows):.3f} ms, node JSON.parse {median(r[4] for r in rows):.3f} ms")
print(f"  decode + convert / simdjson parse: {median(r[0] / r[1] for r in rows):.2f}x (target <= 8)")
print(f"  decode + convert / JSON.parse:     {median(r[0] / r[4] for r in rows):.2f}x (target <= 0.8)")
PY
done
