#!/usr/bin/env bash
# Installs every Debian package the game needs to build, run and test (packages.txt), and with
# `web` those of the web build too (packages-web.txt).
# Quiet and quick when everything is already there: apt-get update runs only when
# something is missing.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
lists=("$here/packages.txt")
for extra in "$@"; do lists+=("$here/packages-$extra.txt"); done
mapfile -t packages < <(cat "${lists[@]}" | grep -vE '^\s*(#|$)')

missing=()
for pkg in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$pkg" 2>/dev/null || true)
  [ "$status" = "installed" ] || missing+=("$pkg")
done

[ ${#missing[@]} -eq 0 ] && exit 0

echo "installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
# Another package manager run (an unattended upgrade, a second build) holds the lock for a while:
# wait for it instead of failing at once.
wait_lock=(-o DPkg::Lock::Timeout=600)
"${sudo_cmd[@]}" apt-get "${wait_lock[@]}" update -qq
"${sudo_cmd[@]}" apt-get "${wait_lock[@]}" install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
