#!/usr/bin/env bash
# Configures (once) and builds into ./build: Release with debug info, all cores, ccache when present.
# Arguments go to `cmake --build` (for example `--target orvane`).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${ORVANE_BUILD_DIR:-build}
args=(-S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo)
if command -v ninja >/dev/null; then args+=(-G Ninja); fi
if command -v ccache >/dev/null; then
  args+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
if [[ ! -f "$build_dir/CMakeCache.txt" ]]; then
  cmake "${args[@]}" ${ORVANE_CMAKE_ARGS:-}
fi
cmake --build "$build_dir" --parallel "${ORVANE_JOBS:-$(nproc)}" "$@"
