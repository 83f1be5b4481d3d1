#!/usr/bin/env bash
# Builds everything and runs every test, headless ones and desktop ones (under Xvfb).
# On a new machine it first installs what the build and the tests need.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELNOR_TEST_ONLY=
cmake --build build -j"$(nproc)"
ctest --test-dir build --output-on-failure -j"$(nproc)" --timeout 600
