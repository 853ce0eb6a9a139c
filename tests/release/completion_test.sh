#!/usr/bin/env bash
# The bash completion, driven as bash drives it: the script is sourced, COMP_WORDS and
# COMP_CWORD are set for a command line, the completion function is called, and COMPREPLY is
# compared with what must be offered.
#
#   completion_test.sh COMPLETION_SCRIPT TRAFOC_BINARY
set -u
script=$1
trafoc=$2

# shellcheck source=/dev/null
source "$script" || { echo "FAIL: cannot source $script"; exit 1; }

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

registered=$(complete -p trafoc 2>/dev/null)
[[ $registered == *"-F _trafoc"*" trafoc" ]] || fail "complete -p trafoc: '$registered'"

# What the completion offers for a command line whose last word is being completed; the line
# is split at blanks, a trailing blank making an empty last word. Sorted, one a line.
offered() {
    local line=$1
    read -r -a COMP_WORDS <<<"$line"
    [[ $line == *' ' ]] && COMP_WORDS+=('')
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE=$line
    COMP_POINT=${#line}
    COMPREPLY=()
    _trafoc
    printf '%s\n' "${COMPREPLY[@]}" | sed '/^$/d' | sort
}

# Command line | everything that must be offered, blank-separated ("" for nothing).
cases=(
    'trafoc |calc dialogue render-report search sweep tables'
    'trafoc tables |cores wires'
    'trafoc tables w|wires'
    'trafoc sweep --frequency |'
    'trafoc calc --loss-number |'
    'trafoc s|search sweep'
    'trafoc --dump-format |ansi png text'
    'trafoc --dump-format=|ansi png text'
    'trafoc --dump-format a|ansi'
    'trafoc --printer-format |pdf raw text'
    'trafoc --dump |each'
    'trafoc dialogue --printer-format t|text'
    'trafoc --now |'
    'trafoc --keys |'
    'trafoc --keys abc --print|--printer --printer-format'
    'trafoc calc --interleave |no yes'
    'trafoc search --interleave |either no yes'
    'trafoc sweep --interleave |no yes'
    'trafoc search --by |copper core efficiency loss mass rise temperature'
    'trafoc calc --thermal-class |A B E F H'
    'trafoc search --max-temperature |none'
    'trafoc search --each |core design'
    'trafoc search --by e|efficiency'
    'trafoc calc --format |json mas pdf png sheet spice svg text'
    'trafoc calc --spice-temperature |cold working'
    'trafoc search --format |csv json svg text'
    'trafoc sweep --format |csv json pdf png svg'
    'trafoc render-report --format |pdf png text'
    'trafoc render-report --paper |a4 letter'
    'trafoc calc --core |auto suggested'
    'trafoc calc --current-density |recommended'
    'trafoc sweep --vary |current-density flux'
    'trafoc sweep --vary flux |'
    'trafoc sweep --vary flux 0.8:1.6:0.1 --for|--format'
    'trafoc calc --secondary 12:1 --|--ambient --core --core-table --current-density --design --flux --format --frequency --help --interleave --language --loss-number --mains-tolerance --max-temperature --output --paper --picture --primary --secondary --spice-name --spice-temperature --thermal-class --title --wire-table'
    'trafoc search --min|--min-efficiency --min-reserve'
    'trafoc --printer report.prn calc --fl|--flux'
    'trafoc --dump each sw|sweep'
    'trafoc calc --window |'
)
for entry in "${cases[@]}"; do
    line=${entry%%|*}
    want=$(printf '%s\n' ${entry#*|} | sed '/^$/d' | sort)
    got=$(offered "$line")
    [[ $got == "$want" ]] || fail "'$line': offered [$(echo $got)], expected [$(echo $want)]"
done

# Every option of the dialogue that --help lists is completed; and for every subcommand that
# the program knows (its --help is its own: "Usage: trafoc SUB ..."), every option its --help
# lists.
# The options a help text lists: the words that begin its option lines ("  --keys TEXT",
# "  -h,--help"), not options its descriptions mention.
help_options() { "$@" 2>/dev/null | grep -oE '^ +(-[a-zA-Z],)?--[a-z][a-z-]*' | grep -oE -- '--[a-z][a-z-]*$' | sort -u; }
check_help() {
    local prefix=$1
    shift
    local completed
    completed=$(offered "$prefix --")
    local option
    for option in $(help_options "$@"); do
        grep -qxF -- "$option" <<<"$completed" || fail "'$prefix': $option of --help is not completed"
    done
}
[[ -n $(help_options "$trafoc" --help) ]] || fail "trafoc --help lists no option"
check_help 'trafoc' "$trafoc" --help
for sub in dialogue calc search sweep render-report tables; do
    if "$trafoc" "$sub" --help 2>/dev/null | head -n 3 | grep -q "trafoc $sub"; then
        check_help "trafoc $sub" "$trafoc" "$sub" --help
    fi
done

# File and folder names where a file or a folder is expected.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/reports" "$scratch/run dir"
# A file named "*" must come back as itself, never expanded to the other names.
touch "$scratch/keys.txt" "$scratch/report.prn" "$scratch/*"
cd "$scratch" || exit 1
file_cases=(
    'trafoc --keys-file |* keys.txt report.prn reports run dir'
    'trafoc --keys-file k|keys.txt'
    'trafoc --printer rep|report.prn reports'
    'trafoc --export |* keys.txt report.prn reports run dir'
    'trafoc calc --design r|report.prn reports run dir'
    'trafoc calc --core-table k|keys.txt'
    'trafoc search --wire-table r|report.prn reports run dir'
    'trafoc render-report |* keys.txt report.prn reports run dir'
    'trafoc render-report report.prn -o |* keys.txt report.prn reports run dir'
    'trafoc --dump-dir |reports run dir'
    'trafoc --dump-dir=r|reports run dir'
)
for entry in "${file_cases[@]}"; do
    line=${entry%%|*}
    want=$(tr ' ' '\n' <<<"${entry#*|}" | sed '/^$/d; s/^run$/run dir/; /^dir$/d' | sort)
    got=$(offered "$line")
    [[ $got == "$want" ]] || fail "'$line': offered [${got//$'\n'/ }], expected [${want//$'\n'/ }]"
done

# A printer command after "|".
got=$(offered 'trafoc --printer |ca')
grep -qx '|cat' <<<"$got" || fail "'trafoc --printer |ca': no |cat among [$(echo $got)]"

if ((failures)); then
    echo "$failures completion checks failed"
    exit 1
fi
echo "completion: every check passed"
