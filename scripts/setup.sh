#!/usr/bin/env bash
# Installs whatever this machine is missing to build and test the studio.
# Safe to run again: it installs only what is absent.
# Usage: setup.sh [build|desktop|later|web]: the packages that building the
# libraries and their tests needs, the GTK and WebKitGTK headers that the
# window needs on top, those that only running the tests and the studio need,
# the web packages (npm ci), or, by default, all four. The test command
# installs the parts side by side where it can.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
part=${1:-all}

build_packages=(
  g++ cmake ninja-build pkg-config libgtest-dev libglib2.0-dev libbrotli-dev
  libsqlite3-dev nlohmann-json3-dev libsodium-dev libcurl4-openssl-dev
)
# Most of apt's time on a fresh machine: over a hundred packages.
desktop_packages=(libgtk-4-dev libwebkitgtk-6.0-dev)
later_packages=(
  sqlite3 xvfb chromium fonts-noto-cjk fonts-noto-color-emoji minisign poppler-utils xdotool dbus-daemon
)
case "$part" in
  build) packages=("${build_packages[@]}") ;;
  desktop) packages=("${desktop_packages[@]}") ;;
  later) packages=("${later_packages[@]}") ;;
  web) packages=() ;;
  all) packages=("${build_packages[@]}" "${desktop_packages[@]}" "${later_packages[@]}") ;;
  *) echo "setup: unknown part $part (build, desktop, later, web or all)" >&2; exit 2 ;;
esac
case "$part" in build | all) command -v node >/dev/null 2>&1 || packages+=(nodejs npm) ;; esac

# npm ci only when the lock file changed since the last install.
web_modules() {
  cd "$root/web"
  local stamp=node_modules/.morv-lock-stamp
  if [ ! -f "$stamp" ] || ! cmp -s package-lock.json "$stamp"; then
    npm ci --no-audit --no-fund
    cp package-lock.json "$stamp"
  fi
}
# Debian 12's own nodejs is 18; the web build needs 20.19 or newer.
node_ready() {
  node -e 'const [a, b] = process.versions.node.split(".").map(Number); process.exit(a > 20 || (a === 20 && b >= 19) ? 0 : 1)' 2>/dev/null
}

# With a usable Node.js already here, the web packages install while apt works.
modules=
if [ "$part" = all ] && node_ready; then
  web_modules &
  modules=$!
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  install() { DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"; }
  # The desktop and later parts follow the build part, which has just fetched
  # the package lists; they fetch them only if those turn out too old.
  follows=false
  case "$part" in desktop | later) follows=true ;; esac
  $follows || "${sudo_cmd[@]}" apt-get update -q
  install || { $follows && "${sudo_cmd[@]}" apt-get update -q && install; }
fi
case "$part" in build | desktop | later) exit 0 ;; esac

if [ -n "$modules" ]; then
  wait "$modules"
  exit
fi
if ! node_ready; then
  echo "setup: Node.js 20.19 or newer is needed, found $(node -p 'process.versions.node' 2>/dev/null || echo none)." >&2
  echo "setup: install Node.js 20.19+ (for example from nodejs.org or NodeSource) and run this again." >&2
  exit 1
fi
web_modules
