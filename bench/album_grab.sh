#!/usr/bin/env bash
# The album page as each build given draws it, to compare looks: one demo server for all (the
# same pictures), each build (NAME=BINARY) goes from the settled home page to the album of the
# "Films" library, presses Down ORVANE_GRAB_DOWNS times (1 unless set), lets the page settle
# and saves the window to OUTDIR/NAME-opengl.png and, on Qt's software renderer,
# OUTDIR/NAME-software.png. Compare with e.g. `compare -metric AE a.png b.png null:`.
#
# Usage: bench/album_grab.sh OUTDIR NAME=BINARY [NAME=BINARY...]
# Run under `xvfb-run -a -s "-screen 0 1920x1080x24"`.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${ORVANE_BUILD_DIR:-$root/build}
outdir=${1:?outdir}
shift
(($# > 0)) || { echo "usage: $0 OUTDIR NAME=BINARY [NAME=BINARY...]" >&2; exit 2; }
mkdir -p "$outdir"

ORVANE_JOBS=${ORVANE_JOBS:-3} "$root/scripts/build.sh" --target orvane-demo-server orvane-demo-sign-in \
    start_probe >&2

# The demo server draws its pictures from hashes: a fixed seed keeps them the same.
export QT_HASH_SEED=0
# shellcheck source=bench/demo_profile.sh
source "$root/bench/demo_profile.sh"

out=$profile/probe.out
for build_app in "$@"; do
    name=${build_app%%=*}
    for renderer in opengl software; do
        backend=(-u QT_QUICK_BACKEND)
        [[ $renderer == software ]] && backend=(QT_QUICK_BACKEND=software)
        rm -f "$out"
        env -u QT_HASH_SEED "${backend[@]}" LD_PRELOAD="$build/bench/libstart_probe.so" ORVANE_PROBE_PLAN=album \
            ORVANE_PROBE_ALBUM=Films ORVANE_PROBE_OUT="$out" ORVANE_PROBE_GRAB="$outdir/$name-$renderer.png" \
            ORVANE_PROBE_GRAB_DOWNS="${ORVANE_GRAB_DOWNS:-1}" \
            timeout 180 "${build_app#*=}" >"$profile/$name.log" 2>&1 || true
        if [[ -f $outdir/$name-$renderer.png ]]; then
            echo "$outdir/$name-$renderer.png"
        else
            echo "$name ($renderer): no picture; the probe wrote:" >&2
            cat "$out" >&2 2>/dev/null || true
        fi
    done
done
