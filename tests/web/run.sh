#!/usr/bin/env bash
# The browser page's tests (ctest WebPage.Browser): builds the page (preset web), runs the
# number formats' test table in Node on the browser build's library, and page_test.mjs in
# headless Chromium against the native trafoc given as $2.
#   run.sh SOURCE_DIR NATIVE_TRAFOC
# Skips (status 77) when emscripten, Chromium or Node is missing, unless TRAFOC_REQUIRE_WEB=1
# (CI), where that is a failure.
set -euo pipefail
source_dir=$1
native=$2

missing=()
command -v em++ > /dev/null || missing+=(emscripten)
command -v node > /dev/null || missing+=(nodejs)
chromium=${CHROMIUM:-$(command -v chromium || true)}
[[ -n "$chromium" ]] || missing+=(chromium)
if ((${#missing[@]})); then
    echo "the browser tests need: ${missing[*]}"
    [[ "${TRAFOC_REQUIRE_WEB:-}" == 1 ]] && exit 1
    exit 77
fi

cd "$source_dir"
cmake --preset web > /dev/null
cmake --build --preset web --target trafoc_page web_number_format_tests
# The number formats' test table on the browser build's C++ library.
node --no-experimental-fetch build/web/tests/web_number_format_tests.js --gtest_brief=1
# The test's one npm package, as the lock file has it; never a browser.
if [[ ! -d tests/web/node_modules/puppeteer-core ]]; then
    (cd tests/web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --ignore-scripts --no-audit --no-fund)
fi
CHROMIUM="$chromium" TRAFOC_PAGE="$source_dir/build/web/trafoc.html" TRAFOC_BINARY="$native" \
    node --test tests/web/page_test.mjs
