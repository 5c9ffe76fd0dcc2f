#!/usr/bin/env bash
# Installs what is missing, builds the program with its folder (optimised, in
# build-run/, or in the tree ZIRIREDO_BUILD_DIR names) and starts it with the
# given arguments.
set -euo pipefail
cd "$(dirname "$0")"

source tools/packages.sh
install_missing_packages

builddir="${ZIRIREDO_BUILD_DIR:-build-run}"
if [ ! -f "$builddir/build.ninja" ]; then
  cmake -S . -B "$builddir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZUVO_BUILD_TESTS=OFF -DZUVO_BUILD_BENCH=OFF
fi
cmake --build "$builddir" -j "$(nproc)" --target ziriredo ziriredo-designer >&2

exec "$builddir/ziriredo/ziriredo" "$@"
