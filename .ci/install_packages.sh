#!/usr/bin/env bash
# Installs the Debian packages the project builds, tests and packages with, where they are
# missing; a machine that has them all is left as it is. Installing needs the superuser.
set -euo pipefail

install_missing() {
    local missing=()
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    ((${#missing[@]})) || return 0
    if ((EUID != 0)); then
        echo "missing Debian packages (install them as the superuser): ${missing[*]}" >&2
        exit 1
    fi
    echo "installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    if [[ -z "${apt_updated:-}" ]]; then
        apt-get update -q
        apt_updated=1
    fi
    apt-get install -y -q --no-install-recommends "${missing[@]}"
}

packages=(cmake ninja-build g++ make pkg-config libncurses-dev libgtest-dev libgmock-dev
          libbenchmark-dev tmux clang clang-format llvm locales
          libcairo2-dev fonts-dejavu-core libcli11-dev nlohmann-json3-dev poppler-utils
          console-setup-linux libpng-dev zlib1g-dev libsdl2-dev xvfb xdotool x11-apps
          dpkg-dev man-db groff-base mandoc binutils file
          libpango1.0-dev libxml2-dev librsvg2-bin emscripten chromium nodejs lintian
          ngspice python3-jsonschema)
install_missing "${packages[@]}"
# npm for the browser tests' one package; a Node.js from elsewhere brings its own npm, which
# Debian's npm package would conflict with.
command -v npm > /dev/null || install_missing npm
# The fuzzers' runtime (libFuzzer, sanitizers) of the clang that is installed.
clang_major=$(clang -dumpversion | cut -d. -f1)
install_missing "libclang-rt-${clang_major}-dev"
