#!/usr/bin/env bash
# Builds everything and runs every test, headless ones and desktop ones (under Xvfb), then
# the fuzz targets for a bounded time.
# On a new machine it first installs what the build and the tests need.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELNOR_TEST_ONLY=
cmake --build build -j"$(nproc)"
ctest --test-dir build --output-on-failure -j"$(nproc)" --timeout 600
# The readers of outside input under libFuzzer: 12 seconds each, under a minute in all.
bash scripts/fuzz.sh 12
