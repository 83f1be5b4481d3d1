#!/usr/bin/env bash
# Installs the pinned Ruffle SWF engine (third_party/ruffle/package-lock.json) into
# third_party/ruffle/node_modules. Idempotent: does nothing when the pinned version
# is already there.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
pin="$here/third_party/ruffle"
installed="$pin/node_modules/@ruffle-rs/ruffle/package.json"
wanted="$(node -e 'console.log(require(process.argv[1]).packages["node_modules/@ruffle-rs/ruffle"].version)' "$pin/package-lock.json")"

if [ -f "$installed" ] && [ "$(node -e 'console.log(require(process.argv[1]).version)' "$installed")" = "$wanted" ]; then
  exit 0
fi
cd "$pin"
npm ci --no-audit --no-fund --ignore-scripts
