// Process start → UI mounted, and the proportional set size of the host and
// its web processes once mounted. Usage:
//   node bench/host/measure-startup.mjs <treplinor-desktop> [runs]
// Starts Xvfb itself when DISPLAY is unset. Targets: 500 ms and 200 MB.
import { spawn } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { setTimeout as sleep } from "node:timers/promises";
import { startDisplay } from "../../src/tests/window/harness.mjs";
import { processTree, treePssMiB } from "./processMemory.mjs";

const [binary, runsText = "5"] = process.argv.slice(2);
if (!binary) {
  console.error("usage: measure-startup.mjs <treplinor-desktop> [runs]");
  process.exit(2);
}

async function measureOnce(env, dataDir) {
  const startedAt = performance.now();
  const host = spawn(binary, ["--measure-startup", "--data-dir", dataDir], { env, stdio: ["ignore", "ignore", "pipe"] });
  const mountedAt = await new Promise((resolve, reject) => {
    let text = "";
    host.stderr.on("data", (chunk) => {
      text += chunk;
      if (text.includes("ui-mounted")) resolve(performance.now());
    });
    host.once("exit", (code) => reject(new Error(`host exited with ${code} before mounting: ${text}`)));
    setTimeout(() => reject(new Error("the UI did not mount within 30 s")), 30000);
  });
  await sleep(1500);
  const tree = processTree(host.pid);
  const pss = treePssMiB(host.pid) * 1024;
  host.kill("SIGTERM");
  await new Promise((resolve) => host.once("exit", resolve));
  return { startupMs: mountedAt - startedAt, pssMiB: pss / 1024, processes: tree.length };
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const display = await startDisplay();
const workDir = mkdtempSync(join(tmpdir(), "treplinor-startup-"));
try {
  // The link-scheme registration of every start goes to folders of the run, not the user's.
  const env = {
    ...process.env,
    DISPLAY: display.display,
    NO_AT_BRIDGE: "1",
    XDG_DATA_HOME: join(workDir, "xdg-data"),
    XDG_CONFIG_HOME: join(workDir, "xdg-config"),
  };
  const results = [];
  for (let run = 0; run < Number(runsText); run += 1) results.push(await measureOnce(env, join(workDir, "data")));
  for (const [index, result] of results.entries())
    console.log(`run ${index + 1}: start→mounted ${result.startupMs.toFixed(0)} ms, PSS ${result.pssMiB.toFixed(1)} MiB (${result.processes} processes)`);
  console.log(`median: start→mounted ${median(results.map((r) => r.startupMs)).toFixed(0)} ms (target < 500), ` +
    `PSS ${median(results.map((r) => r.pssMiB)).toFixed(1)} MiB (target < 200)`);
} finally {
  rmSync(workDir, { recursive: true, force: true });
  await display.stop();
}
