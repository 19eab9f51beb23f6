#!/usr/bin/env node
// Writes the demo's touch script: a sentence typed as taps that land near,
// not on, the keys of the drawn keyboard (Gaussian noise of NOISE key
// widths around each letter's key centre, from a fixed seed), and a swipe
// right after each word.
//
//   node keyboard/demo/make-sentence.mjs VANTLE_KEYBOARD [SEED] [NOISE] > keyboard/demo/sentence.touches
//
// The key centres come from `vantle-keyboard --print-keys` on the default
// screen, so the script always fits the keyboard as it is drawn.

import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

const SENTENCE = "please call me when you get home tonight";
const [keyboard, seedArg = "3", noiseArg = "0.45"] = process.argv.slice(2);
if (!keyboard) {
  console.error("usage: make-sentence.mjs VANTLE_KEYBOARD [SEED] [NOISE]");
  process.exit(2);
}
const seed = Number.parseInt(seedArg, 10);
const noise = Number.parseFloat(noiseArg);

// A home of its own, so that no one's settings change the layout.
const home = mkdtempSync(join(tmpdir(), "vantle-demo-"));
let listing;
try {
  listing = execFileSync(keyboard, ["--print-keys"], {
    encoding: "utf8",
    env: { ...process.env, VANTLE_HOME: home },
  });
} finally {
  rmSync(home, { recursive: true, force: true });
}

const centres = new Map();
let right = 0;
let bottom = 0;
for (const line of listing.split("\n")) {
  const [label, x, y, w, h] = line.trim().split(/\s+/);
  if (!label || h === undefined) continue;
  centres.set(label, { x: Number(x) + Number(w) / 2, y: Number(y) + Number(h) / 2 });
  // The control pad's keys span the keyboard's width; the letter keys end
  // where the control pad begins, a margin above its keys.
  if (label === "return") right = Number(x) + Number(w);
  if (label === "space") bottom = Number(y) - 4;
}
const q = centres.get("q");
const w = centres.get("w");
const a = centres.get("a");
if (!q || !w || !a) throw new Error("the keyboard printed no letter keys");
const keyWidth = w.x - q.x;
// Taps stay on the keyboard: across its width, down to the letter rows' end.
if (!right) right = a.x + 9.5 * keyWidth;
if (!bottom) bottom = centres.get("z").y + keyWidth / 2;
const clamp = (v, lo, hi) => Math.min(Math.max(v, lo), hi);

// mulberry32: small, seeded, the same everywhere.
let state = seed >>> 0;
function random() {
  state = (state + 0x6d2b79f5) >>> 0;
  let t = state;
  t = Math.imul(t ^ (t >>> 15), t | 1);
  t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
  return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
}
function gaussian() {
  const u = Math.max(random(), 1e-12);
  const v = random();
  return Math.sqrt(-2 * Math.log(u)) * Math.cos(2 * Math.PI * v);
}

// The letter of the key nearest a point: what a plain keyboard would type.
const letters = [...centres.entries()].filter(([label]) => [...label].length === 1);
function nearestLetter(x, y) {
  let best = "";
  let distance = Infinity;
  for (const [label, c] of letters) {
    const d = (c.x - x) ** 2 + (c.y - y) ** 2;
    if (d < distance) [best, distance] = [label, d];
  }
  return best;
}

const out = [];
let plain = "";
const fmt = (n) => n.toFixed(2);
let t = 0;
const step = (seconds) => {
  t = Math.round((t + seconds) * 1000) / 1000;
};
out.push(`# "${SENTENCE}", typed with noise of ${noise} key widths (seed ${seed}),`);
out.push("# a swipe right after each word. Written by keyboard/demo/make-sentence.mjs.");
for (const word of SENTENCE.split(" ")) {
  for (const letter of word) {
    const centre = centres.get(letter);
    if (!centre) throw new Error(`no key for "${letter}"`);
    const x = clamp(centre.x + gaussian() * noise * keyWidth, 1, right - 1);
    const y = clamp(centre.y + gaussian() * noise * keyWidth, 1, bottom);
    plain += nearestLetter(x, y);
    out.push(`${fmt(t)} 0 down ${fmt(x)} ${fmt(y)}`);
    step(0.08);
    out.push(`${fmt(t)} 0 up ${fmt(x)} ${fmt(y)}`);
    step(0.2);
  }
  // The swipe runs along the home row, well inside the letter keys.
  const y = a.y;
  out.push(`${fmt(t)} 0 down ${fmt(a.x + keyWidth)} ${fmt(y)}`);
  for (let i = 1; i <= 3; ++i) {
    step(0.04);
    out.push(`${fmt(t)} 0 move ${fmt(a.x + keyWidth + i * 1.2 * keyWidth)} ${fmt(y)}`);
  }
  step(0.04);
  out.push(`${fmt(t)} 0 up ${fmt(a.x + keyWidth + 4 * 1.2 * keyWidth)} ${fmt(y)}`);
  step(0.35);
  plain += " ";
}
out.splice(2, 0, `# plain keyboard: ${plain.trim()}`);
process.stdout.write(out.join("\n") + "\n");
