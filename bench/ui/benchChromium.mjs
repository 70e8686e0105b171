// What the UI benchmarks share: Chromium as the browser tests start it, and one way of printing a figure.
import { createRequire } from 'node:module';
import path from 'node:path';

export const uiDir = path.resolve(import.meta.dirname, '../../ui');
export const requireFromUi = createRequire(path.join(uiDir, 'package.json'));

// Without the background-networking flags Chromium keeps trying to reach the network, which is closed here.
const CHROMIUM_ARGS = [
  '--no-sandbox',
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  '--lang=ro-RO',
];

// As the browser tests: the UI's date fields drawn in Romanian, as a user sees them.
const CHROMIUM_ENV = { ...process.env, LANG: 'C.UTF-8', LANGUAGE: 'ro_RO:ro' };

export function launchChromium() {
  const { chromium } = requireFromUi('playwright-core');
  return chromium.launch({ executablePath: process.env.CHROMIUM_PATH ?? '/usr/bin/chromium', headless: true, args: CHROMIUM_ARGS, env: CHROMIUM_ENV });
}

export const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

export const printFigure = (name, values, target) =>
  console.log(
    `${name.padEnd(46)} median ${median(values).toFixed(1).padStart(7)} ms  max ${Math.max(...values).toFixed(1).padStart(7)} ms  (target < ${target} ms, ${values.length} runs)`,
  );
