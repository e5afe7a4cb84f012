#!/usr/bin/env bash
# Configures and builds into ./build (Ninja; Clang, ccache and mold when present).
# Optimised without debug information; -DORVENA_DEBUG_INFO=ON adds it (gdb).
set -euo pipefail
cd "$(dirname "$0")/.."
# ORVENA_JOBS limits the parallel compilers (a unity source takes up to 1.5 GB).
jobs=${ORVENA_JOBS:-$(nproc 2>/dev/null || echo 2)}
# The compiler cache serves any clone of the tree (paths taken relative to
# it) and sources compiled with the precompiled headers.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
export CCACHE_NOHASHDIR=1
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"
# Clang where installed, for a build folder not yet configured (CC and CXX,
# when set, choose): it compiles the tests, most of the build, in a third of
# the time GCC takes (its precompiled header is read lazily) and the
# libraries in some 15% less. GCC builds the same tree.
if [ ! -f build/CMakeCache.txt ] && [ -z "${CXX:-}" ] && command -v clang++ >/dev/null && command -v clang >/dev/null; then
  export CC=clang CXX=clang++
fi
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build build -j "$jobs"
