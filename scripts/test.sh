#!/usr/bin/env bash
# Builds everything and runs every test: native (CTest, including the desktop
# window under Xvfb, and again under ASan and UBSan), the web type check, web
# unit (Vitest) and browser end-to-end (Chromium).
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out="$root/build/test-results"

bash "$root/scripts/build.sh" || { echo "build failed"; echo "0 passed, 1 failed"; exit 1; }
mkdir -p "$out"
rm -f "$out"/ctest*.xml

# Everything the tests start talks to this machine only.
export NO_PROXY='*' no_proxy='*' http_proxy= https_proxy= HTTP_PROXY= HTTPS_PROXY=

passed=0 failed=0 status=0
tally() { passed=$((passed + $1)); failed=$((failed + $2)); }
# Adds a CTest JUnit report's counts; a missing report counts as one failure.
tally_junit() {
  if [ -f "$1" ]; then
    local t f
    t=$(grep -o 'tests="[0-9]*"' "$1" | head -1 | tr -dc 0-9)
    f=$(grep -o 'failures="[0-9]*"' "$1" | head -1 | tr -dc 0-9)
    tally $(( ${t:-0} - ${f:-0} )) "${f:-0}"
  else
    tally 0 1
  fi
}

echo "== native tests (ctest)"
ctest --test-dir "$root/build" -j"$(nproc)" --output-on-failure --timeout 300 \
  --output-junit "$out/ctest.xml" || status=1
tally_junit "$out/ctest.xml"

# The native tests once more, the desktop window included, built with
# AddressSanitizer and UndefinedBehaviorSanitizer in a folder of their own; the
# fuzz targets run in both builds.
echo "== native tests under ASan and UBSan (ctest, build-asan)"
asan="$root/build-asan"
if cmake -S "$root" -B "$asan" -DCMAKE_BUILD_TYPE=Debug -DMORV_SANITIZE=ON -DMORV_BUILD_DESKTOP=ON >/dev/null &&
   cmake --build "$asan" -j"$(nproc)" >"$out/build-asan.log" 2>&1; then
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir "$asan" -j"$(nproc)" --output-on-failure --timeout 300 \
    --output-junit "$out/ctest-asan.xml" || status=1
  tally_junit "$out/ctest-asan.xml"
else
  tail -40 "$out/build-asan.log" 2>/dev/null
  echo "sanitizer build failed"
  tally 0 1; status=1
fi

echo "== web type check (tsc)"
if (cd "$root/web" && npx --no-install tsc --noEmit && npx --no-install tsc -p tsconfig.core.json --noEmit); then tally 1 0; else tally 0 1; status=1; fi

echo "== web unit tests (vitest)"
(cd "$root/web" && npx vitest run --reporter=default --reporter=json --outputFile="$out/vitest.json") || status=1
if [ -f "$out/vitest.json" ]; then
  read -r p f < <(node -e 'const r=require(process.argv[1]);console.log(r.numPassedTests, r.numFailedTests + (r.success ? 0 : 0))' "$out/vitest.json")
  tally "$p" "$f"
else
  tally 0 1
fi

echo "== browser end-to-end (chromium)"
(cd "$root/web" && node e2e/run.mjs --results "$out/e2e.json") || status=1
if [ -f "$out/e2e.json" ]; then
  read -r p f < <(node -e 'const r=require(process.argv[1]);console.log(r.passed, r.failed)' "$out/e2e.json")
  tally "$p" "$f"
else
  tally 0 1
fi

[ "$failed" -eq 0 ] || status=1
echo
echo "all: $passed passed, $failed failed"
exit $status
