#!/usr/bin/env bash
# Builds and runs every test: the release build, the AddressSanitizer + UndefinedBehaviorSanitizer
# build, and the Windows build (cross-compiled with mingw-w64, its tests run under Wine); then
# every fuzz target for 30 seconds (clang, libFuzzer).
# Installs the Debian packages these need first, where they are missing.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-packages cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev \
    libbenchmark-dev libgme-dev man-db gettext g++-mingw-w64-x86-64 googletest wine wine64 \
    clang libclang-rt-14-dev dpkg-dev lintian bash-completion zlib1g-dev libz-mingw-w64-dev \
    libpng-dev pngcheck

cmake --workflow --preset default
cmake --workflow --preset asan
cmake --workflow --preset windows
fuzz/run.sh 30
