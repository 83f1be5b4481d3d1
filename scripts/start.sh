#!/usr/bin/env bash
# Installs what is missing, builds the program, lays out the runnable program folder
# (build/program: the executable, fne/ with the installed settings file, art/) and starts
# the program on the desktop. Without a display it says so and ends with a non-zero code.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELNOR_DESKTOP=ON
cmake --build build -j"$(nproc)" --target velnor

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "start.sh: no display (DISPLAY is not set); run it on a desktop or as: xvfb-run -a scripts/start.sh" >&2
  exit 2
fi
exec build/program/velnor-app "$@"
