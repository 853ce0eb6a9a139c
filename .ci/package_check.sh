#!/usr/bin/env bash
# The Debian package on this machine: built with the release preset (make package), the release
# trafoc loading nothing but libc, libm and the loader (nothing at all where it is linked as a
# static position-independent executable), installed with dpkg -i, used from its
# installed path (version, the worked design, the man page, the completion), then removed and
# purged with nothing of it left behind. Run by .ci/run as root.
set -euo pipefail
cd "$(dirname "$0")/.."

fail() {
    echo "package check: $*" >&2
    exit 1
}

make package
version=$(sed -n 's/^project(trafoc VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[[ -n $version ]] || fail "no version in CMakeLists.txt"
deb=build/release/trafoc_${version}_amd64.deb
[[ -f $deb ]] || fail "$deb was not built"
desktop=build/release/trafoc-desktop_${version}_amd64.deb
debs=("$deb")
[[ -f $desktop ]] && debs+=("$desktop")

# The shared libraries the release trafoc loads: libc, libm and the loader at most.
needed=$(readelf -d build/release/trafoc | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | sort | tr '\n' ' ')
for library in $needed; do
    case $library in
    libc.so.* | libm.so.* | ld-linux-*) ;;
    *) fail "build/release/trafoc needs $library (needed: $needed)" ;;
    esac
done
echo "build/release/trafoc needs: $needed"

# Debian's conventions: lintian reports no error on either package.
lintian --fail-on error --tag-display-limit 0 "${debs[@]}" || fail "lintian reports errors"

for package in "${debs[@]}"; do
    echo "== $package"
    dpkg-deb --info "$package" | sed -n 's/^ \(Package\|Version\|Depends\|Suggests\):/\1:/p'
    dpkg-deb --contents "$package"
done

dpkg -i "${debs[@]}"
/usr/bin/trafoc --version | grep -qx "trafoc $version" || fail "installed trafoc --version"
screen=$(/usr/bin/trafoc --now '1992-03-05 09:05:07' \
    --keys '\ra1\r12\r1\r10\r1.2\r3.2\r\raa\r')
for line in 'Ucinnost trafa  *79.877' 'Otepleni trafa  *42.402' 'Navrh ukoncen dne   5. 3.92  v  09:05'; do
    grep -q "$line" <<<"$screen" || fail "the installed trafoc's results screen lacks '$line'"
done
[[ $(man -w trafoc) == /usr/share/man/man1/trafoc.1* ]] || fail "man -w trafoc: $(man -w trafoc)"
man -P cat trafoc 2>/dev/null | grep -q 'Pozadujete vinuti s proklady' ||
    fail "man trafoc does not show the dialogue's guide"
bash -c 'source /usr/share/bash-completion/completions/trafoc && complete -p trafoc' >/dev/null ||
    fail "the installed completion does not register"

# The helpers from their installed folder: all their libraries found, trafoc-render's version,
# and the worked report printed by the installed trafoc rendered as a PDF.
if [[ -f $desktop ]]; then
    for helper in /usr/libexec/trafoc/trafoc-window /usr/libexec/trafoc/trafoc-render; do
        [[ -x $helper ]] || fail "$helper is not installed"
        if ldd "$helper" | grep -q 'not found'; then fail "$helper: $(ldd "$helper" | grep 'not found')"; fi
    done
    [[ $(/usr/libexec/trafoc/trafoc-render --version) == "$version" ]] || fail "trafoc-render --version"
    scratch=$(mktemp -d)
    (cd "$scratch" && /usr/bin/trafoc --now '1992-03-05 09:05:07' \
        --keys '\ra1\r12\r1\r10\r1.2\r3.2\r\raa\r\r2\r5' >/dev/null)
    /usr/libexec/trafoc/trafoc-render "$scratch/LPT1.prn" -o "$scratch/report.pdf"
    [[ $(head -c 5 "$scratch/report.pdf") == %PDF- ]] || fail "the installed trafoc-render made no PDF"
    rm -rf "$scratch"
fi

# Removing: every file the packages put in place is gone, the package forgotten after purge.
installed=(trafoc)
[[ -f $desktop ]] && installed+=(trafoc-desktop)
mapfile -t files < <(dpkg -L "${installed[@]}" | sort -u)
if [[ -f $desktop ]]; then dpkg -r trafoc-desktop; fi
dpkg -r trafoc
# Purging forgets what removing kept (configuration files, none today).
for package in trafoc trafoc-desktop; do
    if dpkg-query -W "$package" >/dev/null 2>&1; then dpkg -P "$package"; fi
done
left=()
for file in "${files[@]}"; do
    # Folders the system shares (/usr, /usr/bin, ...) stay; the package's own files must go.
    if [[ -e $file && ! -d $file ]] || [[ -d $file && $file == */trafoc && -n $(ls -A "$file") ]]; then
        left+=("$file")
    fi
done
for folder in /usr/libexec/trafoc /usr/share/doc/trafoc; do
    [[ -e $folder ]] && left+=("$folder")
done
((${#left[@]} == 0)) || fail "left behind after dpkg -r/-P: ${left[*]}"
if dpkg-query -W trafoc >/dev/null 2>&1; then fail "trafoc is still known to dpkg after -P"; fi
command -v trafoc >/dev/null && fail "a trafoc is still on the PATH: $(command -v trafoc)"
echo "package check: built, installed, used and removed without a trace"
