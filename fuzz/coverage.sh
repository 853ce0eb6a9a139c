#!/usr/bin/env bash
# How much of each layer the corpora of all fuzz targets reach, by source line. Builds the fuzz
# targets with clang's source coverage in build/fuzz-coverage, runs every input of each target's
# corpora once, and reports per file and per layer. The corpora are the committed seeds and former
# findings, or with FUZZ_GROWN=1 the corpora that fuzz/run_fuzzer.sh grew in build/fuzz/ (where a
# target has one).
set -euo pipefail
cd "$(dirname "$0")/.."

out=build/fuzz-coverage
cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
    -DTRAFOC_FUZZ=ON -DTRAFOC_TESTS=OFF -DTRAFOC_BENCHMARKS=OFF \
    "-DCMAKE_CXX_FLAGS=-fprofile-instr-generate -fcoverage-mapping"

names=()
targets=$(ninja -C "$out" -t targets all)
for name in keystroke key_script command_line report design_file calc_command; do
    if grep -q "^${name}_fuzz: phony" <<< "$targets"; then
        cmake --build "$out" --target "${name}_fuzz"
        names+=("$name")
    fi
done

rm -f "$out"/*.profraw
objects=()
for name in "${names[@]}"; do
    case $name in
        keystroke) folders=(fuzz/corpus fuzz/device_corpus fuzz/regressions) ;;
        *) folders=("fuzz/${name}_corpus" "fuzz/${name}_regressions") ;;
    esac
    if [[ ${FUZZ_GROWN:-} == 1 && -d build/fuzz/${name}-corpus ]]; then
        folders=("build/fuzz/${name}-corpus")
    fi
    present=()
    for folder in "${folders[@]}"; do [[ -d $folder ]] && present+=("$folder"); done
    ((${#present[@]})) || continue
    echo "coverage: $name from ${present[*]}"
    LLVM_PROFILE_FILE="$out/$name-%p.profraw" "$out/fuzz/${name}_fuzz" -runs=0 "${present[@]}" \
        > "$out/$name-run.log" 2>&1
    if ((${#objects[@]})); then objects+=(-object); fi
    objects+=("$out/fuzz/${name}_fuzz")
done

llvm-profdata merge -sparse "$out"/*.profraw -o "$out/fuzz.profdata"
layers=(tables design console dialogue render platform commands)
llvm-cov report "${objects[@]}" -instr-profile="$out/fuzz.profdata" "${layers[@]/#/src/}" \
    > "$out/report.txt"
cat "$out/report.txt"
# The per-file table names each file from the common folder (src/) on; the layers add up its
# lines (column 8) and missed lines (column 9).
echo
echo "Lines reached per layer:"
for layer in "${layers[@]}"; do
    awk -v layer="$layer" 'index($1, layer "/") == 1 { lines += $8; missed += $9 }
        END { printf "  src/%-10s %6d of %6d lines  %5.1f %%\n", layer, lines - missed, lines,
              lines ? 100 * (lines - missed) / lines : 0 }' "$out/report.txt"
done
