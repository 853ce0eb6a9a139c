#!/usr/bin/env bash
# A fuzz campaign: every fuzz target that is built runs at once, the machine's cores shared
# among them, until the campaign has tried TOTAL inputs (an equal share each). Each target runs
# through fuzz/run_fuzzer.sh (its seeds, former findings, dictionary and limits) as libFuzzer
# jobs on a scratch corpus; at the end one line a target tells the inputs it ran and its
# findings, and a last line the whole campaign's. Status 1 when anything was found (the inputs
# are in build/fuzz/findings/), 2 when a target could not run.
#
#   fuzz/campaign.sh TOTAL [CORES]
#
# CORES defaults to the machine's (nproc). Build the targets first (make fuzz-build).
set -uo pipefail
cd "$(dirname "$0")/.."

if (($# < 1)); then
    echo "usage: fuzz/campaign.sh TOTAL [CORES]" >&2
    exit 2
fi
total=$1
cores=${2:-$(nproc)}
[[ $total =~ ^[0-9]+$ && $total -gt 0 ]] || { echo "campaign: not a number of inputs: $total" >&2; exit 2; }
[[ $cores =~ ^[0-9]+$ && $cores -gt 0 ]] || { echo "campaign: not a number of cores: $cores" >&2; exit 2; }

targets=()
for t in keystroke key_script command_line decimal report design_file calc_command drawing table_file \
    mas_document; do
    if [[ -x build/fuzz/fuzz/${t}_fuzz ]]; then targets+=("$t"); fi
done
((${#targets[@]} > 0)) || { echo "campaign: no fuzz target is built (make fuzz-build)" >&2; exit 2; }

# The cores go round the targets: each has at least one job, the first ones one more while
# cores are left. A target's share of inputs is split among its jobs.
count=${#targets[@]}
share=$(((total + count - 1) / count))
echo "campaign: $total inputs over ${count} targets ($share each) on $cores cores"
declare -A jobs
for i in "${!targets[@]}"; do
    n=$((cores / count))
    ((i < cores % count)) && n=$((n + 1))
    ((n < 1)) && n=1
    jobs[${targets[$i]}]=$n
done

pids=()
for t in "${targets[@]}"; do
    n=${jobs[$t]}
    runs=$(((share + n - 1) / n))
    fuzz/run_fuzzer.sh "$t" 0 -runs="$runs" -jobs="$n" -workers="$n" > "build/fuzz/campaign-$t.log" 2>&1 &
    pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid"; done

all=0
found=0
failed=0
for t in "${targets[@]}"; do
    ran=0
    for log in build/fuzz/"$t"-logs/fuzz-*.log; do
        [[ -f $log ]] || continue
        n=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*$')
        ran=$((ran + ${n:-0}))
    done
    findings=$(compgen -G "build/fuzz/findings/$t-*" | wc -l)
    note=""
    if ((ran == 0)); then
        note=" (did not run: build/fuzz/campaign-$t.log)"
        failed=1
    fi
    printf 'campaign: %-13s %12d inputs in %2d jobs, %d findings%s\n' "$t" "$ran" "${jobs[$t]}" \
        "$findings" "$note"
    all=$((all + ran))
    found=$((found + findings))
done
echo "campaign: $all inputs in all, $found findings"
((found > 0)) && exit 1
((failed > 0)) && exit 2
exit 0
