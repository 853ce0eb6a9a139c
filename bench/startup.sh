#!/usr/bin/env bash
# The cost of a complete scripted design as a process (title screen to menu choice 5, nothing
# printed) against the cost of starting any process at all (/bin/true), measured in turns by
# bench/startup/startup_timer.cpp over RUNS runs of each; prints both medians and their ratio,
# for each of ROUNDS rounds, and the best ratio of the rounds (a round that another process
# slowed shows in the spread, not in the best).
#
#   bench/startup.sh [TRAFOC [RUNS [ROUNDS]]]      (make startup builds and runs it)
set -euo pipefail
trafoc=${1:-build/release/trafoc}
runs=${2:-200}
rounds=${3:-1}
timer=$(dirname "$trafoc")/bench/trafoc_startup_timer
for program in "$trafoc" "$timer"; do
    [[ -x $program ]] || { echo "startup.sh: $program is not built (make startup)" >&2; exit 2; }
done
if ((runs < 30)); then
    echo "startup.sh: at least 30 runs of each" >&2
    exit 2
fi
trafoc=$(realpath "$trafoc")
# The worked design: 220 V, 12 V / 1 A, core 10, 1.2 T, 3.2 A/mm2, interleaved, accepted,
# results, menu, end.
keys='\ra1\r12\r1\r10\r1.2\r3.2\r\raa\r\r5'
# A few runs first, so that both programs stand in the page cache.
"$timer" 5 "$trafoc" --printer /dev/null --keys "$keys" -- /bin/true >/dev/null
echo "trafoc: $(ldd "$trafoc" | awk '{print $1}' | tr '\n' ' ')"
best=
for ((round = 1; round <= rounds; ++round)); do
    report=$("$timer" "$runs" "$trafoc" --printer /dev/null --keys "$keys" -- /bin/true)
    echo "$report"
    ratio=$(sed -n 's/.*ratio of the medians A\/B //p' <<< "$report")
    if [[ -z $best ]] || awk -v a="$ratio" -v b="$best" 'BEGIN { exit !(a < b) }'; then
        best=$ratio
    fi
done
if ((rounds > 1)); then
    echo "best ratio of $rounds rounds: $best (load average $(cut -d' ' -f1-3 /proc/loadavg))"
fi
