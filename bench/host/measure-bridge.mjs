// Bridge round trips in the real window, timed in the page: a small JSON
// command, and save_file with 1 MB and 20 MB of bytes (the save dialog
// replaced by its test seam, so the figure is transport + write). While the
// 20 MB hand-off runs, small commands keep going; their slowest answer shows
// whether the bridge was held, and a 10 ms page timer whether the window
// itself froze. Usage:
//   node bench/host/measure-bridge.mjs <treplinor-desktop> [runs]
// Targets: small command under 1 ms, 20 MB under 300 ms (medians).
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";

const [binary, runsText = "15"] = process.argv.slice(2);
if (!binary) {
  console.error("usage: measure-bridge.mjs <treplinor-desktop> [runs]");
  process.exit(2);
}
// The harness reads the executable from the environment when it loads.
process.env.TREPLINOR_DESKTOP_BIN = resolve(binary);
const { Session, startDisplay, startDriver } = await import("../../src/tests/window/harness.mjs");
const runs = Number(runsText);

// performance.now() is coarse in the page (whole milliseconds here), so small
// commands are timed in batches and the figure is the median batch's mean.
const MEASURE = `
  const [runs, size, batch] = arguments;
  const host = window.__TREPLINOR_HOST__;
  const median = (values) => values.sort((a, b) => a - b)[Math.floor(values.length / 2)];
  const headers = { "x-filename": "bench.bin", "content-type": "application/octet-stream" };
  const bytes = size > 0 ? new Uint8Array(size).fill(7) : null;
  const call = () => (bytes ? host.invoke("save_file", bytes, { headers }) : host.invoke("set_payment_embed", { active: false }));
  const times = [];
  for (let i = 0; i < runs + 2; i += 1) {
    const start = performance.now();
    for (let k = 0; k < batch; k += 1) await call();
    if (i >= 2) times.push((performance.now() - start) / batch);
  }
  return { median: median(times), max: Math.max(...times) };`;

const DURING_HAND_OFF = `
  const host = window.__TREPLINOR_HOST__;
  const bytes = new Uint8Array(20 * 1024 * 1024).fill(9);
  let done = false;
  let last = performance.now();
  let gap = 0;
  const timer = setInterval(() => {
    const now = performance.now();
    gap = Math.max(gap, now - last);
    last = now;
  }, 10);
  const handOff = host.invoke("save_file", bytes, { headers: { "x-filename": "bench.bin" } }).then(() => (done = true));
  const latencies = [];
  while (!done) {
    const start = performance.now();
    await host.invoke("set_payment_embed", { active: false });
    latencies.push(performance.now() - start);
    await new Promise((resolve) => setTimeout(resolve, 2));
  }
  await handOff;
  clearInterval(timer);
  return { calls: latencies.length, slowest: Math.max(...latencies), gap };`;

const display = await startDisplay();
const workDir = mkdtempSync(join(tmpdir(), "treplinor-bench-bridge-"));
const driver = await startDriver({
  ...process.env,
  DISPLAY: display.display,
  NO_AT_BRIDGE: "1",
  TREPLINOR_TEST_SAVE_PATH: join(workDir, "{name}"),
});
let session;
try {
  session = await Session.create(driver.url, ["--data-dir", join(workDir, "data")]);
  await session.waitForMount();
  const format = (ms) => `${ms.toFixed(ms < 10 ? 3 : 0)} ms`;
  const small = await session.execute(MEASURE, runs, 0, 200);
  console.log(`bridge small command round trip: median ${format(small.median)} (max ${format(small.max)}; target < 1 ms)`);
  for (const [label, size] of [["1 MB", 1024 * 1024], ["20 MB", 20 * 1024 * 1024]]) {
    const result = await session.execute(MEASURE, runs, size, 1);
    console.log(`bridge save_file ${label} round trip: median ${format(result.median)} (max ${format(result.max)})`);
  }
  const during = await session.execute(DURING_HAND_OFF);
  console.log(`bridge small command during a 20 MB hand-off: slowest ${format(during.slowest)} over ${during.calls} calls`);
  console.log(`page's longest 10 ms timer gap during a 20 MB hand-off: ${format(during.gap)}`);
} finally {
  await session?.delete().catch(() => {});
  await driver.stop();
  await display.stop();
  rmSync(workDir, { recursive: true, force: true });
}
