# Two entry points: `make run` builds and starts the program, `make test` builds and runs every
# test (the normal build, then the AddressSanitizer + UndefinedBehaviorSanitizer build).
.PHONY: all deps build run test test-default test-sanitize bench fuzz fuzz-build fuzz-ci fuzz-report \
        fuzz-key-script fuzz-command-line fuzz-decimal fuzz-commands fuzz-drawing fuzz-coverage \
        fuzz-campaign \
        screenshots clean install package startup web bench-web

all: build

# How many compilers and tests run at once: the machine's cores, but at most 16 (each compiler of
# the heavier sources takes some hundreds of MB; JOBS=N sets another number).
JOBS ?= $(shell n=$$(nproc 2>/dev/null || echo 4); [ $$n -gt 16 ] && n=16; echo $$n)

# The Debian packages the project needs, where they are missing.
deps:
	bash .ci/install_packages.sh

build: deps
	cmake --preset default
	cmake --build --preset default -j $(JOBS)

# The browser page, build/web/trafoc.html (emscripten): one file that runs the dialogue offline.
web: deps
	cmake --preset web
	cmake --build --preset web

# The program alone: needs no test or benchmark library.
run: deps
	cmake --preset app
	cmake --build --preset app
	# The helpers too (--window, PDF), where SDL2 and cairo are installed: every target of the
	# app build, which has no tests.
	cmake --build build/app
	./build/app/trafoc

test: test-default test-sanitize

test-default: deps
	cmake --preset default
	cmake --build --preset default -j $(JOBS)
	ctest --preset default -j $(JOBS)

test-sanitize:
	cmake --preset sanitize
	cmake --build --preset sanitize -j $(JOBS)
	ctest --preset sanitize -j $(JOBS)

bench:
	cmake --preset release
	cmake --build --preset release --target trafoc_bench trafoc
	./build/release/bench/trafoc_bench

# The page's figures beside the native ones (bench/web_bench.mjs, headless Chromium): its size,
# the first dialogue screen from file://, the slowest of 50 form changes, the designer's search in
# its warm worker against the same search as a native process; each the best and the median of
# BENCH_WEB_RUNS runs.
BENCH_WEB_RUNS ?= 7
bench-web: web
	cmake --preset release
	cmake --build --preset release --target trafoc
	if [ ! -d tests/web/node_modules/puppeteer-core ]; then \
	    cd tests/web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --ignore-scripts --no-audit --no-fund; \
	fi
	node bench/web_bench.mjs build/web/trafoc.html build/release/trafoc $(BENCH_WEB_RUNS)

# The fuzzers (clang, ASan + UBSan), each run by fuzz/run_fuzzer.sh for FUZZ_SECONDS from its
# seeds and former findings on a scratch copy in build/fuzz/, so that the repository's folders
# stay as committed; FUZZ_FLAGS go to libFuzzer. Any finding fails the run and leaves its input
# in build/fuzz/findings/, named after the target.
FUZZ_SECONDS ?= 120
FUZZ_FLAGS ?=
# Every fuzz target there is: those of the fuzz preset, and the report fuzzer (it needs cairo)
# and the others that fuzz/CMakeLists.txt defines.
fuzz-build:
	cmake --preset fuzz
	cmake --build --preset fuzz
	for t in report_fuzz design_file_fuzz calc_command_fuzz drawing_fuzz table_file_fuzz \
	         mas_document_fuzz; do \
	    if ninja -C build/fuzz -t targets all | grep -q "^$$t: phony"; then \
	        cmake --build build/fuzz --target $$t || exit 1; \
	    fi; \
	done

# The keystroke fuzzer (the whole dialogue).
fuzz: fuzz-build
	./fuzz/run_fuzzer.sh keystroke $(FUZZ_SECONDS) $(FUZZ_FLAGS)

# The report fuzzer (printer streams into pages, text and PDF), the key-script reader against
# its reference decoding, the command line, and the exact decimal conversions.
fuzz-report fuzz-key-script fuzz-command-line fuzz-decimal: fuzz-%: fuzz-build
	./fuzz/run_fuzzer.sh $(subst -,_,$*) $(FUZZ_SECONDS) $(FUZZ_FLAGS)

# The design-file reader and the command line of calc, search and sweep, FUZZ_SECONDS each.
fuzz-commands: fuzz-build
	./fuzz/run_fuzzer.sh design_file $(FUZZ_SECONDS) $(FUZZ_FLAGS)
	./fuzz/run_fuzzer.sh calc_command $(FUZZ_SECONDS) $(FUZZ_FLAGS)
	./fuzz/run_fuzzer.sh table_file $(FUZZ_SECONDS) $(FUZZ_FLAGS)
	./fuzz/run_fuzzer.sh mas_document $(FUZZ_SECONDS) $(FUZZ_FLAGS)

# The drawing reader of trafoc-render --picture, FUZZ_SECONDS.
fuzz-drawing: fuzz-build
	./fuzz/run_fuzzer.sh drawing $(FUZZ_SECONDS) $(FUZZ_FLAGS)

# CI's fuzzing: every fuzz target that is built, one after another, in FUZZ_CI_SECONDS together:
# the keystroke fuzzer FUZZ_CI_KEYSTROKE_SECONDS of them, the others the rest in equal shares.
# Stops at the first finding (status 1, the input in build/fuzz/findings/).
FUZZ_CI_SECONDS ?= 120
FUZZ_CI_KEYSTROKE_SECONDS ?= 60
fuzz-ci: fuzz-build
	./fuzz/run_fuzzer.sh keystroke $(FUZZ_CI_KEYSTROKE_SECONDS) $(FUZZ_FLAGS)
	others=""; \
	for t in key_script command_line decimal report design_file calc_command drawing table_file \
	         mas_document; do \
	    if [ -x build/fuzz/fuzz/$${t}_fuzz ]; then others="$$others $$t"; fi; \
	done; \
	set -- $$others; \
	share=$$(( ($(FUZZ_CI_SECONDS) - $(FUZZ_CI_KEYSTROKE_SECONDS)) / $$# )); \
	for t in $$others; do ./fuzz/run_fuzzer.sh $$t $$share $(FUZZ_FLAGS) || exit 1; done

# A campaign: every fuzz target at once over FUZZ_CAMPAIGN_CORES cores (default: all of the
# machine's), FUZZ_CAMPAIGN_INPUTS inputs in all, an equal share each; one line a target with
# the inputs it ran and its findings. Status 1 on any finding (inputs in build/fuzz/findings/).
FUZZ_CAMPAIGN_INPUTS ?= 50000000
FUZZ_CAMPAIGN_CORES ?= $(shell nproc)
fuzz-campaign: fuzz-build
	./fuzz/campaign.sh $(FUZZ_CAMPAIGN_INPUTS) $(FUZZ_CAMPAIGN_CORES)

# How much of each layer the corpora of all fuzz targets reach, by source line: the committed
# seeds and former findings, or with FUZZ_GROWN=1 the corpora a run grew in build/fuzz/.
FUZZ_GROWN ?=
fuzz-coverage:
	FUZZ_GROWN=$(FUZZ_GROWN) ./fuzz/coverage.sh

# The README's screenshots (docs/screenshots/), rendered from the dialogue, and the pictures of
# the worked design: its winding window, a sweep of the current density and the first page of
# its design sheet.
screenshots:
	cmake --preset default
	cmake --build --preset default --target screen_screenshots trafoc trafoc-render
	mkdir -p docs/screenshots
	./build/default/screen_screenshots docs/screenshots
	./build/default/trafoc calc --secondary 12:1 --core 10 --flux 1.2 --current-density 3.2 \
	    --format png -o docs/screenshots/window-worked.png
	./build/default/trafoc sweep --secondary 12:1 --core 10 --flux 1.2 \
	    --vary current-density recommended:5:0.1 --format png -o docs/screenshots/sweep-current-density.png
	./build/default/trafoc calc --secondary 12:1 --core 10 --flux 1.2 --current-density 3.2 \
	    --format sheet -o build/default/sheet-worked.pdf
	pdftoppm -r 96 -png -f 1 -l 1 -singlefile build/default/sheet-worked.pdf docs/screenshots/sheet-worked

# Installing (the optimised build): PREFIX (default /usr/local) and DESTDIR as usual, e.g.
# make install PREFIX=/usr DESTDIR=/tmp/stage
PREFIX ?= /usr/local
install:
	cmake --preset release
	cmake --build --preset release
	DESTDIR="$(DESTDIR)" cmake --install build/release --prefix "$(PREFIX)"

# The Debian package(s) in build/release: trafoc_<version>_amd64.deb (and trafoc-desktop_...
# when the helpers are built).
package:
	cmake --preset release
	cmake --build --preset release --target package

# A complete scripted design against /bin/true (bench/startup.sh): STARTUP_ROUNDS rounds of
# STARTUP_RUNS pairs, each round's medians and their ratio, and the best ratio of the rounds.
STARTUP_RUNS ?= 30
STARTUP_ROUNDS ?= 3
startup:
	cmake --preset release
	cmake --build --preset release --target trafoc trafoc_startup_timer
	bench/startup.sh build/release/trafoc $(STARTUP_RUNS) $(STARTUP_ROUNDS)

clean:
	rm -rf build
