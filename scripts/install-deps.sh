#!/usr/bin/env bash
# Installs the Debian packages listed in scripts/packages.txt that are missing,
# and the tests' npm peers (tests/peers, pinned by its lock file).
# Safe to run again: when everything is present it only asks dpkg and npm's
# own record of what it installed.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)

sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
apt_updated=
apt_install() {
  [[ -n $apt_updated ]] || { "${sudo[@]}" apt-get update -qq; apt_updated=1; }
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "$@"
}

mapfile -t wanted < <(sed -e 's/#.*//' -e 's/[[:space:]]//g' "$here/packages.txt" | grep -v '^$')
missing=()
for pkg in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [[ $status == "install ok installed" ]] || missing+=("$pkg")
done
if [[ ${#missing[@]} -gt 0 ]]; then
  echo "Installing: ${missing[*]}"
  apt_install "${missing[@]}"
fi

# Node.js comes from Debian only where none is installed: a machine may carry
# a newer one of its own, which Debian's npm package would conflict with.
if ! command -v node >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then
  echo "Installing: nodejs npm"
  apt_install nodejs npm
fi

# npm records what it installed in node_modules/.package-lock.json; a lock
# file that differs from that record means the peers are stale.
peers=$root/tests/peers
if [[ -f $peers/package-lock.json ]]; then
  installed=$peers/node_modules/.package-lock.json
  if [[ ! -f $installed ]] ||
     ! node -e '
       const [a, b] = process.argv.slice(1).map(f => JSON.parse(require("fs").readFileSync(f)).packages);
       delete a[""];
       const same = JSON.stringify(Object.keys(a).sort().map(k => [k, a[k].version, a[k].integrity])) ===
                    JSON.stringify(Object.keys(b).sort().map(k => [k, b[k].version, b[k].integrity]));
       process.exit(same ? 0 : 1);' "$peers/package-lock.json" "$installed"; then
    echo "Installing the test peers (npm ci in tests/peers)"
    (cd "$peers" && npm ci --no-audit --no-fund --loglevel=error)
  fi
fi
