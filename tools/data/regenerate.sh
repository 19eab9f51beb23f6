#!/usr/bin/env bash
# Regenerates the derived files of data/en-US/ (words.tsv.gz, ngrams-*.tsv.gz)
# from the pinned sources: the npm packages of package-lock.json and Debian's
# scowl. Needs the network once, for npm and apt; building the project never
# runs this.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
out="${1:-$here/../../data/en-US}"

if [ ! -d /usr/share/dict/scowl ]; then
  echo "Installing Debian's scowl word lists" >&2
  if [ "$(id -u)" -eq 0 ]; then apt-get install -y --no-install-recommends scowl
  else sudo apt-get install -y --no-install-recommends scowl; fi
fi
echo "scowl $(dpkg-query -W -f='${Version}' scowl 2>/dev/null || echo '(version unknown)')" >&2

cd "$here"
npm ci --ignore-scripts --no-audit --no-fund
node build-en-US.mjs "$out" /usr/share/dict/scowl
