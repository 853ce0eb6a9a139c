# Two entry points: `make run` builds and starts the program, `make test` builds and runs every
# test (the normal build, then the AddressSanitizer + UndefinedBehaviorSanitizer build).
.PHONY: all build run test test-default test-sanitize bench clean

all: build

build:
	cmake --preset default
	cmake --build --preset default

run: build
	./build/default/trafoc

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

clean:
	rm -rf build
