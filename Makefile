# Two entry points: `make run` builds and starts the program, `make test` builds and runs every
# test (the normal build, then the AddressSanitizer + UndefinedBehaviorSanitizer build).
.PHONY: all build run test test-default test-sanitize bench fuzz fuzz-report fuzz-key-script \
        fuzz-command-line fuzz-commands fuzz-coverage screenshots clean

all: build

build:
	cmake --preset default
	cmake --build --preset default

# The program alone: needs no test or benchmark library.
run:
	cmake --preset app
	cmake --build --preset app
	./build/app/trafoc

test: test-default test-sanitize

test-default:
	cmake --preset default
	cmake --build --preset default
	ctest --preset default

test-sanitize:
	cmake --preset sanitize
	cmake --build --preset sanitize
	ctest --preset sanitize

bench:
	cmake --preset release
	cmake --build --preset release --target trafoc_bench trafoc
	./build/release/bench/trafoc_bench

# The keystroke fuzzer (clang, ASan + UBSan) for FUZZ_SECONDS, from the seed corpus, on a
# scratch copy so that the repository's corpus stays as committed. Any finding fails the run
# and leaves its input in build/fuzz/findings/.
FUZZ_SECONDS ?= 120
FUZZ_FLAGS ?=
fuzz:
	cmake --preset fuzz
	cmake --build --preset fuzz
	rm -rf build/fuzz/corpus && mkdir -p build/fuzz/corpus build/fuzz/findings
	cp fuzz/corpus/* fuzz/regressions/* build/fuzz/corpus/
	cd build/fuzz && ./fuzz/keystroke_fuzz -max_total_time=$(FUZZ_SECONDS) -timeout=10 \
	    -rss_limit_mb=2048 -max_len=600 $(FUZZ_FLAGS) \
	    -dict=../../fuzz/keys.dict -artifact_prefix=findings/ -print_final_stats=1 corpus

# The report fuzzer (printer streams into pages, text and PDF) the same way, for FUZZ_SECONDS
# from its seed corpus; findings are left in build/fuzz/report-findings/.
fuzz-report:
	cmake --preset fuzz
	cmake --build --preset fuzz --target report_fuzz
	rm -rf build/fuzz/report-corpus && mkdir -p build/fuzz/report-corpus build/fuzz/report-findings
	cp fuzz/report_corpus/* build/fuzz/report-corpus/
	cd build/fuzz && ./fuzz/report_fuzz -max_total_time=$(FUZZ_SECONDS) -timeout=10 \
	    -rss_limit_mb=2048 -max_len=8192 $(FUZZ_FLAGS) \
	    -dict=../../fuzz/report.dict -artifact_prefix=report-findings/ -print_final_stats=1 \
	    report-corpus

# The key-script reader against its reference decoding, and the command line, each for
# FUZZ_SECONDS from its seed corpus (on a scratch copy, findings in build/fuzz/findings/).
fuzz-key-script fuzz-command-line: fuzz-%:
	cmake --preset fuzz
	cmake --build --preset fuzz --target $(subst -,_,$*)_fuzz
	rm -rf build/fuzz/$*-corpus && mkdir -p build/fuzz/$*-corpus build/fuzz/findings
	cp fuzz/$(subst -,_,$*)_corpus/* build/fuzz/$*-corpus/
	cd build/fuzz && ./fuzz/$(subst -,_,$*)_fuzz -max_total_time=$(FUZZ_SECONDS) -timeout=10 \
	    -rss_limit_mb=2048 -max_len=4096 $(FUZZ_FLAGS) -artifact_prefix=findings/ \
	    -print_final_stats=1 $*-corpus

# The design-file reader and the command line of calc, search and sweep, FUZZ_SECONDS each,
# from their seed corpora (fuzz/design_file_corpus, fuzz/calc_command_corpus) on scratch copies.
fuzz-commands:
	cmake --preset fuzz
	cmake --build --preset fuzz --target design_file_fuzz calc_command_fuzz
	mkdir -p build/fuzz/findings
	for target in design_file calc_command; do \
	    rm -rf build/fuzz/$${target}_corpus && cp -r fuzz/$${target}_corpus build/fuzz/ && \
	    (cd build/fuzz && ./fuzz/$${target}_fuzz -max_total_time=$(FUZZ_SECONDS) -timeout=10 \
	        -rss_limit_mb=2048 $(FUZZ_FLAGS) -artifact_prefix=findings/$${target}- \
	        -print_final_stats=1 $${target}_corpus) || exit 1; \
	done

# How much of the dialogue code the inputs in FUZZ_CORPUS (default: the committed seeds and
# findings) reach, by source line.
FUZZ_CORPUS ?= fuzz/corpus fuzz/regressions
fuzz-coverage:
	cmake -S . -B build/fuzz-coverage -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
	    -DTRAFOC_FUZZ=ON -DTRAFOC_TESTS=OFF -DTRAFOC_BENCHMARKS=OFF \
	    "-DCMAKE_CXX_FLAGS=-fprofile-instr-generate -fcoverage-mapping"
	cmake --build build/fuzz-coverage --target keystroke_fuzz
	rm -f build/fuzz-coverage/*.profraw
	LLVM_PROFILE_FILE=build/fuzz-coverage/run-%p.profraw \
	    ./build/fuzz-coverage/fuzz/keystroke_fuzz -runs=0 $(FUZZ_CORPUS)
	llvm-profdata merge -sparse build/fuzz-coverage/*.profraw -o build/fuzz-coverage/keys.profdata
	llvm-cov report ./build/fuzz-coverage/fuzz/keystroke_fuzz \
	    -instr-profile=build/fuzz-coverage/keys.profdata src/tables src/design src/console src/dialogue

# The README's screenshots (docs/screenshots/), rendered from the dialogue.
screenshots:
	cmake --preset default
	cmake --build --preset default --target screen_screenshots
	mkdir -p docs/screenshots
	./build/default/screen_screenshots docs/screenshots

clean:
	rm -rf build
