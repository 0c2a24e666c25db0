#!/usr/bin/env bash
# Builds the web bundle and the native host into build/.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/scripts/setup.sh"
# This tree builds its own web bundle, even where the test command handed it one.
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMORV_WEB_DIST= >/dev/null
cmake --build "$root/build" -j"$(nproc)"
