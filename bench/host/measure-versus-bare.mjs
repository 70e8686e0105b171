// The host beside a bare WebKitGTK window showing a one-line page, both
// started by WebKitWebDriver, alternating in one run: start (new session →
// page ready: the UI mounted, or the line shown) and PSS of the program and
// its web processes once ready. Prints both ratios. Usage:
//   node bench/host/measure-versus-bare.mjs <treplinor-desktop> <bench-host-bare-window> [runs]
// Targets: start within 1.2× the bare window, memory within 1.1×.
import { mkdtempSync, realpathSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { setTimeout as sleep } from "node:timers/promises";
import { Session, startDisplay, startDriver, waitFor } from "../../src/tests/window/harness.mjs";
import { pidsOf, treePssMiB } from "./processMemory.mjs";

const [hostArg, bareArg, runsText = "5"] = process.argv.slice(2);
if (!hostArg || !bareArg) {
  console.error("usage: measure-versus-bare.mjs <treplinor-desktop> <bench-host-bare-window> [runs]");
  process.exit(2);
}

async function measureOnce(driver, program) {
  const startedAt = performance.now();
  const session = await Session.create(driver.url, program.args, program.binary);
  await waitFor(() => session.execute(program.ready), { interval: 10, timeout: 30000, what: `${program.name} ready` });
  const startMs = performance.now() - startedAt;
  // Settled: the first screen's own calls and paints are done.
  await sleep(1500);
  const [pid] = pidsOf(program.binary);
  const pssMiB = pid ? treePssMiB(pid) : NaN;
  await session.delete().catch(() => {});
  await waitFor(() => pidsOf(program.binary).length === 0, { what: `${program.name} to end` }).catch(() => {});
  return { startMs, pssMiB };
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const display = await startDisplay();
const workDir = mkdtempSync(join(tmpdir(), "treplinor-versus-bare-"));
const driver = await startDriver({ ...process.env, DISPLAY: display.display, NO_AT_BRIDGE: "1" });
try {
  const host = {
    name: "host",
    binary: realpathSync(hostArg),
    args: ["--data-dir", join(workDir, "data")],
    ready: "return document.documentElement.dataset.mounted === '1'",
  };
  const bare = {
    name: "bare window",
    binary: realpathSync(bareArg),
    args: [],
    ready: "return document.getElementById('line') !== null",
  };
  // The host turns compositing off where there is no GPU (software GL costs
  // memory and draws no faster); this bare window does the same, for the
  // figure that compares like with like.
  const bareNoCompositing = { ...bare, name: "bare window, no compositing", args: ["--no-compositing"] };
  const programs = [host, bare, bareNoCompositing];
  const results = Object.fromEntries(programs.map((program) => [program.name, []]));
  for (let run = 0; run < Number(runsText); run += 1) {
    // Rotating which goes first evens out caches and the machine's load.
    const order = programs.map((_, i) => programs[(i + run) % programs.length]);
    for (const program of order) {
      const result = await measureOnce(driver, program);
      results[program.name].push(result);
      console.log(`run ${run + 1} ${program.name}: start ${result.startMs.toFixed(0)} ms, PSS ${result.pssMiB.toFixed(1)} MiB`);
    }
  }
  const figures = (name) => ({
    start: median(results[name].map((r) => r.startMs)),
    pss: median(results[name].map((r) => r.pssMiB)),
  });
  const h = figures("host");
  for (const program of programs) {
    const f = figures(program.name);
    console.log(`median ${program.name}: start ${f.start.toFixed(0)} ms, PSS ${f.pss.toFixed(1)} MiB`);
  }
  for (const program of [bare, bareNoCompositing]) {
    const b = figures(program.name);
    console.log(`host / ${program.name}: start ${(h.start / b.start).toFixed(2)}× (target ≤ 1.2×), ` +
      `memory ${(h.pss / b.pss).toFixed(2)}× (target ≤ 1.1×)`);
  }
} finally {
  await driver.stop();
  await display.stop();
  rmSync(workDir, { recursive: true, force: true });
}
