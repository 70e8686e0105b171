// Starts what a real-window test needs: an X display (Xvfb when there is
// none), WebKitWebDriver, and WebDriver sessions on the host executable.
import { spawn } from "node:child_process";
import { existsSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { createServer } from "node:net";
import { setTimeout as sleep } from "node:timers/promises";

export const HOST_BINARY = process.env.TREPLINOR_DESKTOP_BIN;
const ELEMENT_KEY = "element-6066-11e4-a52e-4f735466cecf";

export async function waitFor(probe, { timeout = 15000, interval = 50, what = "condition" } = {}) {
  const deadline = Date.now() + timeout;
  let last;
  while (Date.now() < deadline) {
    try {
      last = await probe();
      if (last) return last;
    } catch (error) {
      last = error;
    }
    await sleep(interval);
  }
  throw new Error(`timed out waiting for ${what} (last: ${last})`);
}

function stopChild(child) {
  if (child.exitCode !== null || child.signalCode !== null) return Promise.resolve();
  const exited = new Promise((resolve) => child.once("exit", resolve));
  child.kill("SIGTERM");
  return Promise.race([exited, sleep(3000).then(() => child.kill("SIGKILL"))]);
}

export async function startDisplay() {
  if (process.env.DISPLAY) return { display: process.env.DISPLAY, stop: async () => {} };
  for (let number = 90 + (process.pid % 50); number < 400; number += 1) {
    if (existsSync(`/tmp/.X11-unix/X${number}`) || existsSync(`/tmp/.X${number}-lock`)) continue;
    const xvfb = spawn("Xvfb", [`:${number}`, "-screen", "0", "1600x1000x24", "-nolisten", "tcp"], {
      stdio: "ignore",
    });
    const started = await waitFor(
      () => (xvfb.exitCode !== null ? "exited" : existsSync(`/tmp/.X11-unix/X${number}`) && "ready"),
      { timeout: 10000, what: "Xvfb" },
    ).catch(() => "failed");
    if (started === "ready") return { display: `:${number}`, stop: () => stopChild(xvfb) };
    await stopChild(xvfb);
  }
  throw new Error("no free X display number for Xvfb");
}

export function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.once("error", reject);
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

// The host registers its link scheme in the user's XDG folders at every start; a test's hosts use
// folders of their own unless the test chose some.
function withOwnXdgFolders(env) {
  const folder = mkdtempSync(join(tmpdir(), "treplinor-xdg-"));
  const chosen = (name, sub) => (env[name] && env[name] !== process.env[name] ? env[name] : join(folder, sub));
  return {
    folder,
    env: { ...env, XDG_DATA_HOME: chosen("XDG_DATA_HOME", "data"), XDG_CONFIG_HOME: chosen("XDG_CONFIG_HOME", "config") },
  };
}

export async function startDriver(callerEnv) {
  const { folder, env } = withOwnXdgFolders(callerEnv);
  const port = await freePort();
  const driver = spawn("WebKitWebDriver", [`--port=${port}`], { env, stdio: ["ignore", "ignore", "pipe"] });
  let log = "";
  driver.stderr.on("data", (chunk) => (log += chunk));
  const url = `http://127.0.0.1:${port}`;
  await waitFor(async () => (await fetch(`${url}/status`)).ok, { what: "WebKitWebDriver" });
  return {
    url,
    log: () => log,
    stop: async () => {
      await stopChild(driver);
      rmSync(folder, { recursive: true, force: true });
    },
  };
}

async function command(url, method, body) {
  const response = await fetch(url, {
    method,
    headers: { "content-type": "application/json" },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const answer = await response.json();
  if (!response.ok) throw new Error(`${method} ${url}: ${JSON.stringify(answer.value)}`);
  return answer.value;
}

export class Session {
  static async create(driverUrl, args, binary = HOST_BINARY) {
    const value = await command(`${driverUrl}/session`, "POST", {
      capabilities: { alwaysMatch: { "webkitgtk:browserOptions": { binary, args: ["--automation", ...args] } } },
    });
    return new Session(`${driverUrl}/session/${value.sessionId}`);
  }

  constructor(base) {
    this.base = base;
  }

  execute(script, ...args) {
    return command(`${this.base}/execute/sync`, "POST", { script, args });
  }

  url() {
    return command(`${this.base}/url`, "GET");
  }

  navigate(url) {
    return command(`${this.base}/url`, "POST", { url });
  }

  windowHandles() {
    return command(`${this.base}/window/handles`, "GET");
  }

  async click(selector) {
    const element = await command(`${this.base}/element`, "POST", { using: "css selector", value: selector });
    return command(`${this.base}/element/${element[ELEMENT_KEY]}/click`, "POST", {});
  }

  waitForMount() {
    return waitFor(() => this.execute("return document.documentElement.dataset.mounted === '1'"), {
      what: "the UI to mount",
      timeout: 30000,
    });
  }

  delete() {
    return command(this.base, "DELETE");
  }
}
