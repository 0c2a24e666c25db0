#!/usr/bin/env bash
# Builds the web bundle and the native host into build/.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/scripts/setup.sh"
# This tree builds its own web bundle, even where the test command handed it one.
# The test command builds this tree with Ninja too; one made by another generator is configured afresh.
grep -qs '^CMAKE_GENERATOR:INTERNAL=Ninja$' "$root/build/CMakeCache.txt" || rm -rf "$root/build/CMakeCache.txt" "$root/build/CMakeFiles"
cmake -G Ninja -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMORV_WEB_DIST= >/dev/null
cmake --build "$root/build" -j"$(nproc)"
