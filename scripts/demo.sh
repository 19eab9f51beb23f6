#!/usr/bin/env bash
# Types a few sentences with imprecise taps (Gaussian noise of 0.4 key
# widths around each letter's key centre) the way the keyboard types: through
# its engine manager into a simulated host field. Shows, for each, what a
# plain keyboard would have made of the same taps and what Vantle wrote into
# the field. Extra arguments go to vantle-type (--noise, --seed). Then plays
# a recorded sentence on the keyboard as it is drawn (vantle-keyboard) and
# writes the screen as build/demo/keyboard.png, plays it once more with the
# keyboard serving the field of another program (vantle-keyboard --serve),
# writing build/demo/served-keyboard.png, and tours the containing app
# (vantle-app) with a picture of each page in build/demo/app-tour/.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
type_bin=$root/build/release/tools/type/vantle-type

cat <<INTRO
Vantle demo: each sentence is typed as taps that land near, not on, the keys
(noise of 0.4 key widths unless --noise says otherwise), one swipe right
after each word; punctuation marks come from the symbols page and bring
their own spacing.

INTRO
"$type_bin" --host "$@" <<'SENTENCES'
the weather is nice today and we are going to the beach
please call me when you get home tonight
i think we should meet for lunch on friday
thank you for the lovely flowers, they made my day.
are you coming to the party on saturday?
my brother is moving to a new apartment next week
SENTENCES

# Then the keyboard as it is drawn: the touch script plays noisy taps on the
# drawn keys and a swipe right after each word, on a fresh home folder, and
# the screen (the notes field above the keyboard) is written as a picture.
keyboard_bin=$root/build/release/keyboard/vantle-keyboard
picture=build/demo/keyboard.png
mkdir -p "$root/build/demo"
demo_home=$(mktemp -d)
trap 'rm -rf "$demo_home"' EXIT
touches=$root/keyboard/demo/sentence.touches
cat <<KEYBOARD

On the drawn keyboard: keyboard/demo/sentence.touches taps near the keys
of "please call me when you get home tonight" and swipes right after each
word. A plain keyboard would have typed
  $(sed -n 's/^# plain keyboard: //p' "$touches")
and the notes field above Vantle's keyboard holds:
KEYBOARD
VANTLE_HOME=$demo_home "$keyboard_bin" --headless --touches "$touches" --png "$root/$picture"
echo "picture: $picture"

# Then the keyboard as the keyboard of another program: vantle-keyboard
# --serve waits for a text field of another process to take it (here
# text-input-peer, a small program with one field, which types a greeting
# into it first), then plays the same touches on it in real time.
peer_bin=$root/build/release/tests/platform/host/text-input-peer
served_picture=build/demo/served-keyboard.png
if [[ -x $peer_bin ]]; then
  cat <<SERVED

Typing into another program's field: vantle-keyboard --serve types the same
touches into the field of text-input-peer, a separate process, over the
text-input service. The other program reports:
SERVED
  served_home=$(mktemp -d)
  trap 'rm -rf "$demo_home" "$served_home"' EXIT
  VANTLE_HOME=$served_home "$keyboard_bin" --serve --headless --touches "$touches" \
    --png "$root/$served_picture" >"$served_home/keyboard.out" &
  keyboard_pid=$!
  VANTLE_HOME=$served_home "$peer_bin" --text "Note for Sam: " | sed 's/^/  /'
  wait "$keyboard_pid"
  echo "and the keyboard saw the field as:"
  sed -n 's/^text: /  /p' "$served_home/keyboard.out"
  echo "picture: $served_picture"
fi

# The containing app: a headless tour of its pages on a virtual clock, in a
# home of its own, with a picture of each stop.
app_tour() {
  local app_bin=$root/build/release/app/vantle-app
  local pictures=$root/build/demo/app-tour
  local home
  home=$(mktemp -d)
  rm -rf "$pictures"
  mkdir -p "$pictures"
  echo
  echo "Vantle app tour: the keyboard set up, the app opens on the appearance page;"
  echo "then each page by its tab, and a drag back one page. Each state line:"
  VANTLE_HOME=$home "$app_bin" --headless --script "$root/app/resources/scripts/tour.txt" \
    --png "$pictures" 2>"$pictures/app.log"
  rm -rf "$home"
  echo "pictures of each stop: $pictures"
}
app_tour
