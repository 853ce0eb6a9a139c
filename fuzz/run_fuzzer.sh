#!/usr/bin/env bash
# Runs one fuzzer of the fuzz build for SECONDS from its committed seeds and former findings, on
# a scratch copy of them in build/fuzz/NAME-corpus, so that the repository's folders stay as
# committed (with FUZZ_KEEP_CORPUS=1 a corpus an earlier run grew there is kept and the seeds are
# added to it). Further arguments go to libFuzzer (e.g. -jobs=4 -workers=4).
#
#   fuzz/run_fuzzer.sh NAME SECONDS [libFuzzer flags...]
#
# NAME is the target without "_fuzz" (keystroke, key_script, command_line, report, ...). Any
# finding (crash, sanitizer report, time-out, memory beyond the limit, unsound state) ends the
# run with status 1 and leaves its input in build/fuzz/findings/NAME-*.
set -euo pipefail
cd "$(dirname "$0")/.."

if (($# < 2)); then
    echo "usage: fuzz/run_fuzzer.sh NAME SECONDS [libFuzzer flags...]" >&2
    exit 2
fi
name=$1
seconds=$2
shift 2
[[ $name =~ ^[a-z_]+$ ]] || { echo "run_fuzzer: not a fuzzer name: $name" >&2; exit 2; }
[[ $seconds =~ ^[0-9]+$ ]] || { echo "run_fuzzer: not a number of seconds: $seconds" >&2; exit 2; }

binary=build/fuzz/fuzz/${name}_fuzz
[[ -x $binary ]] || { echo "run_fuzzer: $binary is not built" >&2; exit 2; }

# Seeds and former findings of each target, its dictionary and its longest input.
case $name in
    keystroke)
        folders=(fuzz/corpus fuzz/device_corpus fuzz/regressions)
        dict=fuzz/keys.dict
        max_len=600
        ;;
    report)
        folders=(fuzz/report_corpus fuzz/report_regressions)
        dict=fuzz/report.dict
        max_len=8192
        ;;
    mas_document)
        # A MAS document of trafoc's is some 5 kB.
        folders=(fuzz/mas_document_corpus fuzz/mas_document_regressions)
        dict=fuzz/mas_document.dict
        max_len=16384
        ;;
    *)
        folders=("fuzz/${name}_corpus" "fuzz/${name}_regressions")
        dict=fuzz/${name}.dict
        max_len=4096
        ;;
esac

corpus=build/fuzz/${name}-corpus
if [[ ${FUZZ_KEEP_CORPUS:-} != 1 ]]; then rm -rf "$corpus"; fi
mkdir -p "$corpus" build/fuzz/findings
rm -f build/fuzz/findings/"$name"-*
for folder in "${folders[@]}"; do
    if [[ -d $folder ]]; then cp "$folder"/* "$corpus"/; fi
done

root=$(pwd)
flags=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len="$max_len"
       -artifact_prefix="$root/build/fuzz/findings/$name-" -print_final_stats=1)
if [[ -f $dict ]]; then flags+=(-dict="$root/$dict"); fi

echo "fuzz: $name for $seconds s"
status=0
# libFuzzer writes the logs of its jobs (fuzz-N.log) into the directory it runs in: one of each
# target's own, so that targets can run side by side.
logs=build/fuzz/${name}-logs
rm -rf "$logs"
mkdir -p "$logs"
(cd "$logs" && "$root/$binary" "${flags[@]}" "$@" "$root/$corpus") || status=$?
# With -jobs the status of a job that found something is not always passed on; its input is.
if compgen -G "build/fuzz/findings/$name-*" > /dev/null; then
    echo "fuzz: $name found a fault; the input is in:" build/fuzz/findings/"$name"-*
    exit 1
fi
if ((status != 0)); then
    echo "fuzz: $name ended with status $status"
    exit 1
fi
echo "fuzz: $name: no finding"
