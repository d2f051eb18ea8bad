#!/usr/bin/env bash
# Builds and runs every test: the release build, the AddressSanitizer + UndefinedBehaviorSanitizer
# build, and the Windows build (cross-compiled with mingw-w64, its tests run under Wine); then
# every fuzz target for 30 seconds (clang, libFuzzer).
# Installs the Debian packages these need first, where they are missing: every program and
# library that a test or a benchmark uses. The builds are configured with
# AGITOOLS_REQUIRE_TEST_TOOLS, so that a test that cannot run fails rather than being left out
# or skipped (the fault tests mount small file systems and switch users: run this as root).
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-packages cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev \
    libbenchmark-dev libgme-dev man-db gettext g++-mingw-w64-x86-64 googletest wine wine64 \
    clang libclang-rt-14-dev dpkg-dev lintian bash-completion zlib1g-dev libz-mingw-w64-dev \
    libpng-dev pngcheck optipng ncompress abcmidi python3-mido fluidsynth fluid-soundfont-gm \
    midicsv

# What `cmake --workflow --preset NAME` does, with every test required.
for preset in default asan windows; do
    cmake --preset "$preset" -DAGITOOLS_REQUIRE_TEST_TOOLS=ON
    cmake --build --preset "$preset"
    ctest --preset "$preset"
done
fuzz/run.sh 30
