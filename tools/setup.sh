#!/usr/bin/env bash
# Installs the Debian packages of packages.txt that are missing, saying which, and touches nothing when all are
# there. Sourced by ./play and ./check.
set -euo pipefail

velmora_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

velmora_missing_packages() {
    local wanted
    wanted=$(grep -v '^\s*#' "$velmora_root/packages.txt" | grep -v '^\s*$')
    # dpkg-query names each installed package once; what it does not name is missing.
    comm -23 <(sort -u <<<"$wanted") \
        <(dpkg-query -W -f='${Package} ${db:Status-Status}\n' $wanted 2>/dev/null | awk '$2 == "installed" {print $1}' | sort -u)
}

velmora_install_missing() {
    local missing
    missing=$(velmora_missing_packages | tr '\n' ' ')
    [ -n "${missing// /}" ] || return 0
    echo "Installing the missing packages: $missing"
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    export DEBIAN_FRONTEND=noninteractive
    "${sudo[@]}" apt-get update -qq
    # shellcheck disable=SC2086
    "${sudo[@]}" apt-get install -y -q --no-install-recommends $missing
}

# Configures and builds one preset with Ninja's progress visible.
velmora_build() {
    local preset=$1
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset"
}
