#!/usr/bin/env bash
# A German language pack from the store to the keyboard: builds a small
# de-DE pack with vantle-pack from tests/fixtures/de-DE, puts it into a
# local object store (s3rver on 127.0.0.1) under the folder 3013.2 beside an
# older 3013.1, then drives the containing app headless on the real clock:
# the language screen opens, lists the store and the German row is tapped;
# the pack is fetched, its MD5 checked against the store's tag and
# installed after US English. Last the keyboard types a sentence with the
# installed pack (vantle-type --pack). Everything runs in a home of its own.
# Needs the release build and scripts/install-deps.sh (s3rver).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$root/build/release
pack_bin=$build/tools/pack/vantle-pack
type_bin=$build/tools/type/vantle-type
app_bin=$build/app/vantle-app
s3rver_js=$root/tests/peers/node_modules/s3rver/bin/s3rver.js
bucket=vantle-language-packs
region=us-east-1
# s3rver's own fixed credentials, nobody's secret.
access_key=S3RVER
secret_key=S3RVER

for tool in "$pack_bin" "$type_bin" "$app_bin"; do
  [[ -x $tool ]] || { echo "missing $tool: build the release preset first" >&2; exit 1; }
done
[[ -f $s3rver_js ]] || { echo "s3rver is not installed: run scripts/install-deps.sh" >&2; exit 1; }

work=$(mktemp -d)
s3rver_pid=
cleanup() {
  if [[ -n $s3rver_pid ]]; then
    kill -TERM "$s3rver_pid" 2>/dev/null || true
    wait "$s3rver_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# The credentials as the app's settings keep them: scrambled as encode()
# does (each byte XOR 0x5B + 13 * its index, in lower-case hex).
scramble() {
  local text=$1 out= i byte
  for ((i = 0; i < ${#text}; i++)); do
    printf -v byte '%02x' $(( ($(printf '%d' "'${text:i:1}") ^ (0x5B + 13 * i)) & 0xFF ))
    out+=$byte
  done
  printf '%s' "$out"
}

echo "building the de-DE pack from tests/fixtures/de-DE"
mkdir -p "$work/pack"
"$pack_bin" --quiet --language de-DE "$root/tests/fixtures/de-DE" "$work/pack"
pack=$work/pack/resourceArchive-de-DE.jet
printf 'an older German pack\n' >"$work/old.jet"
: >"$work/empty"

echo "starting s3rver on 127.0.0.1"
mkdir -p "$work/s3rver"
node --openssl-legacy-provider "$s3rver_js" -d "$work/s3rver" -a 127.0.0.1 -p 0 \
  --configure-bucket "$bucket" >"$work/s3rver.log" 2>&1 &
s3rver_pid=$!
port=
for _ in $(seq 1 200); do
  port=$(sed -n 's/.*S3rver listening on 127\.0\.0\.1:\([0-9][0-9]*\).*/\1/p' "$work/s3rver.log" | head -n1)
  [[ -n $port ]] && break
  kill -0 "$s3rver_pid" 2>/dev/null || { cat "$work/s3rver.log" >&2; exit 1; }
  sleep 0.05
done
[[ -n $port ]] || { echo "s3rver did not start" >&2; exit 1; }
endpoint=http://127.0.0.1:$port

# Signed requests; curl signs but sends no payload hash, which the store wants.
signed() { # BODY_FILE curl-arguments...
  local body=$1
  shift
  curl --silent --show-error --fail --aws-sigv4 "aws:amz:$region:s3" --user "$access_key:$secret_key" \
    -H "x-amz-content-sha256: $(sha256sum "$body" | cut -d' ' -f1)" "$@"
}
put() { signed "$2" --upload-file "$2" "$endpoint/$bucket/$1"; }
put 3013.1/ "$work/empty"
put 3013.1/resourceArchive-de-DE.jet "$work/old.jet"
put 3013.2/ "$work/empty"
put 3013.2/resourceArchive-de-DE.jet "$pack"
etag=$(signed "$work/empty" --head "$endpoint/$bucket/3013.2/resourceArchive-de-DE.jet" | tr -d '\r' |
  sed -n 's/^[Ee][Tt][Aa][Gg]: *"\{0,1\}\([0-9a-fA-F]*\)"\{0,1\}$/\1/p')

cat >"$work/store.plist" <<PLIST
<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
	<key>VNPackStoreEndpoint</key>
	<string>$endpoint</string>
	<key>VNPackStoreBucket</key>
	<string>$bucket</string>
	<key>VNPackStoreRegion</key>
	<string>$region</string>
	<key>VNPackStoreAccessKeyID</key>
	<string>$(scramble "$access_key")</string>
	<key>VNPackStoreSecretAccessKey</key>
	<string>$(scramble "$secret_key")</string>
</dict>
</plist>
PLIST

echo "the app: language screen, German row"
cat >"$work/script.txt" <<'SCRIPT'
system add-keyboard
system input-mode com.morravine.Vantle.extension
launch
show LanguageViewController
tap "German (Germany)"
wait-downloads 120
state
SCRIPT
mkdir -p "$work/home" "$work/pictures"
VANTLE_HOME=$work/home VANTLE_PACK_STORE=$work/store.plist \
  "$app_bin" --headless --real-clock --script "$work/script.txt" --png "$work/pictures" >"$work/app.log" 2>&1 ||
  { tail -n 20 "$work/app.log" >&2; exit 1; }
state=$(grep -o '{.*"languageInstalledOrder".*}' "$work/app.log" | tail -n1)

installed=$(find "$work/home" -name resourceArchive-de-DE.jet -print -quit)
[[ -n $installed ]] || { echo "no de-DE pack was installed" >&2; tail -n 20 "$work/app.log" >&2; exit 1; }
versions=$(find "$work/home" -name VantleDownloadedVersionDictionary.plist -print -quit)
folder=$(tr -d '\n\t ' <"$versions" | sed -n 's/.*<key>de-DE<\/key><string>\([^<]*\)<\/string>.*/\1/p')
md5=$(md5sum "$installed" | cut -d' ' -f1)
if [[ ${etag,,} == "$md5" ]] && cmp -s "$installed" "$pack"; then
  echo "installed de-DE from $folder (md5 $md5 matches)"
else
  echo "installed de-DE from $folder (md5 $md5 does not match the store's $etag)" >&2
  exit 1
fi
order=$(sed -n 's/.*"languageInstalledOrder":\[\([^]]*\)\].*/\1/p' <<<"$state" | tr -d '"' | tr ',' ' ')
echo "order: $order"

typed=$("$type_bin" --pack "$installed" "heute trinken wir kaffee" | sed -n 's/^ *Vantle: *//p')
echo "keyboard typed with de-DE: $typed"
