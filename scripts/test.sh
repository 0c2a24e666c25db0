#!/usr/bin/env bash
# Builds everything and runs every test: native (CTest, including the desktop
# window under Xvfb, and again under ASan and UBSan), the web type check, web
# unit (Vitest), browser end-to-end (Chromium) and the scripts' own tests (the
# test command's counting, the /proc reader of the test scripts).
#
# The web bundle is built once, for both native trees and the browser tests.
# The web checks run beside the native builds and tests; each keeps its output
# in build/test-results and shows it when the native tests are done. Every
# step's time goes to build/test-results/times.txt. One tally at the end: a
# failure anywhere fails the command and shows in it; a failed native test's
# last lines show again just before it.
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out="$root/build/test-results"
dist="$root/build/web-dist"
asan="$root/build-asan"
jobs=$(nproc)

mkdir -p "$out"
rm -f "$out"/ctest*.xml "$out"/*.log "$out"/*.status "$out"/vitest.json "$out"/e2e.json "$out"/times.txt
began=$(date +%s)
# took <step> <start seconds>: one line of times.txt.
took() { printf '%-34s %4d s\n' "$1" $(( $(date +%s) - $2 )) >>"$out/times.txt"; }
# descendants <pid>: every process below it, so that a stop also ends the
# compilers and tests that the steps beside this script started.
descendants() {
  local child
  for child in $(pgrep -P "$1"); do
    descendants "$child"
    echo "$child"
  done
}
stop() {
  kill $(descendants $$) 2>/dev/null
  echo "$1"
  echo
  echo "all: 0 passed, 1 failed"
  exit 1
}

# Set-up in parts (scripts/setup.sh): the web packages install while apt
# installs what building needs; then, while the trees build, the window's
# headers and what only the tests need; each step waits for the part it
# needs.
# setup_part <part> <step>: runs one part, its output and status in $out.
setup_part() {
  local t
  t=$(date +%s)
  bash "$root/scripts/setup.sh" "$1" >"$out/setup-$1.log" 2>&1
  echo $? >"$out/setup-$1.status"
  took "set-up: $2" "$t"
}
# finished <step>: waits for a step that runs beside this script to write its
# status; fails if the step failed.
finished() {
  until [ -s "$out/$1.status" ]; do sleep 1; done
  [ "$(cat "$out/$1.status")" -eq 0 ]
}
apt_parts() {
  [ -s "$out/setup-build.status" ] || setup_part build "apt, to build"
  if finished setup-build; then setup_part desktop "apt, for the window"; else echo 1 >"$out/setup-desktop.status"; fi
  if finished setup-desktop; then setup_part later "apt, for the tests"; else echo 1 >"$out/setup-later.status"; fi
}
setup_failed() {
  cat "$out/setup-$1.log"
  stop "set-up failed"
}

# Without Node.js, apt brings it before the web packages can install.
command -v node >/dev/null 2>&1 || setup_part build "apt, to build"
apt_parts &
setup_part web "web packages (npm ci)"
finished setup-web || setup_failed web

t=$(date +%s)
(cd "$root/web" && npx --no-install vite build --outDir "$dist" --emptyOutDir --logLevel warn) || stop "web build failed"
took "web bundle (vite)" "$t"

# Everything the tests start talks to this machine only.
export NO_PROXY='*' no_proxy='*' http_proxy= https_proxy= HTTP_PROXY= HTTPS_PROXY=

# The web checks, one after another, beside the native builds and tests.
web_checks() {
  local t
  t=$(date +%s)
  (cd "$root/web" && npx --no-install tsc --noEmit && npx --no-install tsc -p tsconfig.core.json --noEmit) >"$out/tsc.log" 2>&1
  echo $? >"$out/tsc.status"
  took "web type check (tsc)" "$t"
  t=$(date +%s)
  (cd "$root/web" && npx --no-install vitest run --reporter=default --reporter=json \
    --outputFile="$out/vitest.json") >"$out/vitest.log" 2>&1
  echo $? >"$out/vitest.status"
  took "web unit tests (vitest)" "$t"
  finished setup-later
  t=$(date +%s)
  (cd "$root/web" && node e2e/run.mjs --dist "$dist" --results "$out/e2e.json") >"$out/e2e.log" 2>&1
  echo $? >"$out/e2e.status"
  took "browser end-to-end" "$t"
  t=$(date +%s)
  node --test --test-reporter=tap "$root/scripts/" "$root/testing/" >"$out/scripts.log" 2>&1
  echo $? >"$out/scripts.status"
  took "script tests (node --test)" "$t"
}
web_checks &
web=$!

t=$(date +%s)
finished setup-build || setup_failed build
took "set-up to build, waited for" "$t"

# Both trees are built with Ninja, which compiles a target's files while the
# libraries it links are still being built; a tree made by another generator
# is configured afresh.
# configure <tree> <window ON|OFF> [cmake options...]
configure() {
  grep -qs '^CMAKE_GENERATOR:INTERNAL=Ninja$' "$1/CMakeCache.txt" || rm -rf "$1/CMakeCache.txt" "$1/CMakeFiles"
  cmake -G Ninja -S "$root" -B "$1" -DMORV_BUILD_DESKTOP="$2" -DMORV_WEB_DIST="$dist" "${@:3}"
}
# While apt still installs GTK and WebKitGTK (a fresh machine spends most of
# its set-up there), each tree is configured without the window and builds
# what does not need it; configured again with the window, it builds only the
# rest. Where apt had nothing to do, the trees are configured once.
window_first=true
[ "$(cat "$out/setup-desktop.status" 2>/dev/null)" = 0 ] && window_first=false

# The sanitizer tree: the native tests once more, the desktop window included,
# built with AddressSanitizer and UndefinedBehaviorSanitizer in a folder of its
# own; the fuzz targets run in both trees. It compiles beside the normal build
# and the native tests at a low priority, so that it takes only the processor
# time they leave idle. What the desktop tests run comes first: those tests
# mostly wait, so they start while the rest still compiles.
sanitizer_build() {
  local t built
  t=$(date +%s)
  asan_tree() { configure "$asan" "$1" -DCMAKE_BUILD_TYPE=Debug -DMORV_SANITIZE=ON; }
  if $window_first; then
    # Only the libraries the desktop programs link, so that those programs
    # follow as soon as the window's packages are in.
    { asan_tree OFF && nice -n 15 cmake --build "$asan" -j"$jobs" --target morv_host_core morv_stand_in_codex &&
      finished setup-desktop; } >"$out/build-asan.log" 2>&1
    built=$?
  fi
  { [ "${built:-0}" -eq 0 ] && asan_tree ON &&
    nice -n 15 cmake --build "$asan" -j"$jobs" --target morv_desktop_test_programs; } >>"$out/build-asan.log" 2>&1
  built=$?
  echo $built >"$out/build-asan-desktop.status"
  took "sanitizer build, desktop programs" "$t"
  # Then the GoogleTest binaries, its longest units, whose tests run while
  # the fuzz targets compile: what is left at the end is short.
  if [ $built -eq 0 ]; then
    nice -n 15 cmake --build "$asan" -j"$jobs" --target morv_gtest_programs >>"$out/build-asan.log" 2>&1
    built=$?
  fi
  echo $built >"$out/build-asan-gtest.status"
  took "sanitizer build, GoogleTest binaries" "$t"
  if [ $built -eq 0 ]; then
    nice -n 15 cmake --build "$asan" -j"$jobs" >>"$out/build-asan.log" 2>&1
    built=$?
  fi
  echo $built >"$out/build-asan.status"
  took "sanitizer build" "$t"
}
sanitizer_build &
asan_build=$!

t=$(date +%s)
normal_tree() { configure "$root/build" "$1" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null; }
if $window_first; then
  { normal_tree OFF && cmake --build "$root/build" -j"$jobs"; } || stop "build failed"
  took "build without the window" "$t"
  w=$(date +%s)
  finished setup-desktop || setup_failed desktop
  took "set-up for the window, waited for" "$w"
fi
{ normal_tree ON && cmake --build "$root/build" -j"$jobs"; } || stop "build failed"
took "build" "$t"


passed=0 failed=0 status=0
tally() { passed=$((passed + $1)); failed=$((failed + $2)); }
# count <exit status> <report kind> <report> [folder]: adds a report's counts
# (scripts/tally.mjs); a step that failed while its report shows no failure
# counts as one failure.
count() {
  local p f
  read -r p f < <(node "$root/scripts/tally.mjs" "${@:2}")
  if [ "$1" -ne 0 ] && [ "${f:-0}" -eq 0 ]; then f=1; fi
  tally "${p:-0}" "${f:-1}"
  if [ "$1" -ne 0 ] || [ "${f:-1}" -ne 0 ]; then status=1; fi
}


t=$(date +%s)
if ! finished setup-later; then
  echo "== set-up for the tests (apt) failed"
  cat "$out/setup-later.log"
  tally 0 1
  status=1
fi
took "set-up for the tests, waited for" "$t"

echo "== native tests (ctest)"
t=$(date +%s)
ctest --test-dir "$root/build" -j"$jobs" --output-on-failure --timeout 300 --output-junit "$out/ctest.xml"
count $? junit "$out/ctest.xml"
took "native tests" "$t"


# The sanitized desktop tests, as soon as their programs are built.
t=$(date +%s)
finished build-asan-desktop
desktop_built=$?
took "sanitizer desktop programs, waited for" "$t"
export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1
# asan_tests <label> <step>: the sanitized tests of one label, beside this
# script; report, output and status in $out/ctest-asan-<label>.*
asan_tests() {
  local t
  t=$(date +%s)
  ctest --test-dir "$asan" -L "$1" -j"$jobs" --output-on-failure --timeout 300 \
    --output-junit "$out/ctest-asan-$1.xml" >"$out/ctest-asan-$1.log" 2>&1
  echo $? >"$out/ctest-asan-$1.status"
  took "$2" "$t"
}
asan_desktop=
if [ $desktop_built -eq 0 ]; then
  asan_tests desktop "sanitizer desktop tests" &
  asan_desktop=$!
fi

# The sanitized GoogleTest binaries, as soon as they are built.
rm -rf "$asan/gtest-results"
t=$(date +%s)
asan_gtest=
if finished build-asan-gtest; then
  asan_tests gtest "sanitizer tests, GoogleTest binaries" &
  asan_gtest=$!
fi
took "sanitizer GoogleTest binaries, waited for" "$t"

t=$(date +%s)
wait "$asan_build"
built=$(cat "$out/build-asan.status" 2>/dev/null || echo 1)
took "sanitizer build, waited for" "$t"
echo "== native tests under ASan and UBSan (ctest, build-asan)"
if [ -n "$asan_gtest" ]; then
  wait "$asan_gtest"
  cat "$out/ctest-asan-gtest.log"
  count "$(cat "$out/ctest-asan-gtest.status")" junit "$out/ctest-asan-gtest.xml" "$asan/gtest-results"
fi
if [ "$built" -eq 0 ]; then
  t=$(date +%s)
  ctest --test-dir "$asan" -LE 'desktop|gtest' -j"$jobs" --output-on-failure --timeout 300 --output-junit "$out/ctest-asan.xml"
  count $? junit "$out/ctest-asan.xml" "$asan/gtest-results"
  took "sanitizer tests" "$t"
else
  tail -40 "$out/build-asan.log"
  echo "sanitizer build failed"
  tally 0 1
  status=1
fi
if [ -n "$asan_desktop" ]; then
  t=$(date +%s)
  wait "$asan_desktop"
  took "sanitizer desktop tests, waited for" "$t"
  echo "== desktop tests under ASan and UBSan (ctest, build-asan)"
  cat "$out/ctest-asan-desktop.log"
  count "$(cat "$out/ctest-asan-desktop.status")" junit "$out/ctest-asan-desktop.xml"
fi

t=$(date +%s)
wait "$web"
took "web checks, waited for" "$t"
step_status() { cat "$out/$1.status" 2>/dev/null || echo 1; }

echo "== web type check (tsc)"
cat "$out/tsc.log"
if [ "$(step_status tsc)" -eq 0 ]; then tally 1 0; else tally 0 1; status=1; fi

echo "== web unit tests (vitest)"
cat "$out/vitest.log"
count "$(step_status vitest)" vitest "$out/vitest.json"

echo "== browser end-to-end (chromium)"
cat "$out/e2e.log"
count "$(step_status e2e)" e2e "$out/e2e.json"

echo "== the scripts' own tests (node --test scripts testing)"
cat "$out/scripts.log"
p=$(sed -n 's/^# pass \([0-9]*\)$/\1/p' "$out/scripts.log")
f=$(sed -n 's/^# fail \([0-9]*\)$/\1/p' "$out/scripts.log")
s=$(step_status scripts)
if [ "$s" -ne 0 ] && [ "${f:-0}" -eq 0 ]; then f=1; fi
tally "${p:-0}" "${f:-1}"
[ "$s" -eq 0 ] && [ "${f:-1}" -eq 0 ] || status=1

took "all" "$began"
if [ "$failed" -ne 0 ]; then
  echo
  echo "== the failed native tests, again"
  node "$root/scripts/tally.mjs" failures "$out"/ctest*.xml
fi
echo
echo "== times"
cat "$out/times.txt"
[ "$failed" -eq 0 ] || status=1
echo
echo "all: $passed passed, $failed failed"
exit $status
