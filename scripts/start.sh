#!/usr/bin/env bash
# Builds everything and opens the studio in its desktop window.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/scripts/build.sh"
exec "$root/build/morvelta"
