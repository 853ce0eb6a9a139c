#!/usr/bin/env bash
# The built man page: groff (and mandoc, where installed) render it without a single warning,
# man -l shows its sections, it carries the project's version, and it names every option that
# the program's --help lists (for the dialogue and for each subcommand the program knows: its
# --help is its own, "Usage: trafoc SUB ...").
#
#   man_page_test.sh BUILT_PAGE TRAFOC_BINARY VERSION
# Status 77 (skipped) without groff.
set -u
page=$1
trafoc=$2
version=$3

if ! command -v groff >/dev/null; then
    echo "groff is not installed: skipped"
    exit 77
fi

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

warnings=$(groff -ww -man -z -t "$page" 2>&1)
[[ -z $warnings ]] || fail "groff -ww -man reports: $warnings"

if command -v mandoc >/dev/null; then
    lint=$(mandoc -T lint -W warning "$page" 2>&1)
    [[ -z $lint ]] || fail "mandoc -T lint reports: $lint"
fi

# What a reader sees, as plain text.
shown=$(MANWIDTH=80 groff -man -Tutf8 -P-c -P-b -P-u "$page" 2>/dev/null)
if command -v man >/dev/null; then
    shown=$(MANWIDTH=80 MAN_KEEP_FORMATTING='' man -l -P cat "$page" 2>&1)
    [[ $? -eq 0 ]] || fail "man -l fails: $shown"
fi
for heading in NAME SYNOPSIS DESCRIPTION 'THE DIALOGUE' 'OPTIONS OF THE DIALOGUE' SUBCOMMANDS \
    'PRINTER TARGETS AND FORMATS' FILES 'EXIT STATUS' EXAMPLES; do
    grep -q "^$heading\$" <<<"$shown" || fail "no section '$heading' in what man shows"
done
grep -q "trafoc $version" <<<"$shown" || fail "the page does not carry the version $version"
# The escapes of the key scripts must reach the reader as backslashes.
grep -qF "'\ra1\r12\r1\r10\r1.2\r3.2\r\raa\r\r2\r5'" <<<"$shown" ||
    fail "the worked design's keys are not shown as typed"

# Every option --help names is in the page.
# The options a help text lists: the words that begin its option lines ("  --keys TEXT",
# "  -h,--help"), not options its descriptions mention.
options_in_help() { "$@" 2>/dev/null | grep -oE '^ +(-[a-zA-Z],)?--[a-z][a-z-]*' | grep -oE -- '--[a-z][a-z-]*$' | sort -u; }
for option in $(options_in_help "$trafoc" --help); do
    grep -qF -- "$option" <<<"$shown" || fail "$option of trafoc --help is not in the page"
done
for sub in dialogue calc search sweep render-report tables; do
    if "$trafoc" "$sub" --help 2>/dev/null | head -n 3 | grep -q "trafoc $sub"; then
        for option in $(options_in_help "$trafoc" "$sub" --help); do
            grep -qF -- "$option" <<<"$shown" ||
                fail "$option of trafoc $sub --help is not in the page"
        done
    fi
done

if ((failures)); then
    echo "$failures man page checks failed"
    exit 1
fi
echo "man page: every check passed"
