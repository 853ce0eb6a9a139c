#!/usr/bin/env bash
# The browser page's tests (ctest WebPage.Browser): builds the page (preset web) in WEB_DIR,
# out of the source tree (the ctest build's own folder), at most TRAFOC_WEB_JOBS jobs at once
# (default: the machine's cores, at most 6); runs the browser build's own tests in Node (the
# number formats' test table, exceptions unwinding through the dialogue and the search), and
# page_test.mjs and designer_test.mjs in headless Chromium against the native trafoc given as $2.
# A later run builds only what changed.
#   run.sh SOURCE_DIR NATIVE_TRAFOC WEB_DIR
# Skips (status 77) when emscripten, Chromium or Node is missing, unless TRAFOC_REQUIRE_WEB=1
# (CI), where that is a failure.
set -euo pipefail
source_dir=$1
native=$2
web_dir=${3:-$source_dir/build/web}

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

cores=$(nproc)
jobs=${TRAFOC_WEB_JOBS:-$((cores < 6 ? cores : 6))}
cd "$source_dir"
cmake --preset web -B "$web_dir" > /dev/null
cmake --build "$web_dir" -j "$jobs" --target trafoc_page web_number_format_tests web_unwind_tests
# The browser build's own tests, on its C++ library and with its compile options.
for t in number_format unwind; do
    node --no-experimental-fetch "$web_dir/tests/web_${t}_tests.js" --gtest_brief=1
done
# The test's one npm package, as the lock file has it; never a browser.
if [[ ! -d tests/web/node_modules/puppeteer-core ]]; then
    (cd tests/web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --ignore-scripts --no-audit --no-fund)
fi
CHROMIUM="$chromium" TRAFOC_PAGE="$web_dir/trafoc.html" TRAFOC_BINARY="$native" \
    node --test tests/web/page_test.mjs tests/web/designer_test.mjs
