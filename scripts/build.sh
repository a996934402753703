#!/usr/bin/env bash
# Configures (once) and builds into ./build: Release with debug info, all cores, ccache when present.
# Arguments go to `cmake --build` (for example `--target orvane`).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${ORVANE_BUILD_DIR:-build}
# clang 16: GCC 12 miscompiles coroutines (docs/build.md, "The compiler").
args=(-S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-16)
if command -v ninja >/dev/null; then args+=(-G Ninja); fi
if command -v ccache >/dev/null; then
  args+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
# A folder configured with another compiler is configured again from scratch: CMake keeps the
# compiler a folder was first configured with.
if [[ -f "$build_dir/CMakeCache.txt" ]] &&
  ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang++-16$' "$build_dir/CMakeCache.txt"; then
  echo "$build_dir was configured with another compiler; configuring it again with clang++-16" >&2
  rm -rf "$build_dir/CMakeCache.txt" "$build_dir/CMakeFiles"
fi
if [[ ! -f "$build_dir/CMakeCache.txt" ]]; then
  cmake "${args[@]}" ${ORVANE_CMAKE_ARGS:-}
fi
cmake --build "$build_dir" --parallel "${ORVANE_JOBS:-$(nproc)}" "$@"
