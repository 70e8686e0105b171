// The browser sign-in hand-off in the real window: the local service with its
// demo data, the host pointed at it, then a second launch of the program with
// a "treplinor://auth" link, as the system does when the browser opens one.
// Each run has its own runtime folder (the instance socket), XDG folders (the
// scheme registration) and data folder.
import assert from "node:assert/strict";
import { execFileSync, spawn } from "node:child_process";
import { chmodSync, mkdirSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { after, before, describe, it } from "node:test";
import { HOST_BINARY, Session, freePort, startDisplay, startDriver, waitFor } from "./harness.mjs";

const SERVICE_BINARY = process.env.TREPLINOR_SERVICE_BIN;

const WINDOW_STATE = `
  const host = window.__TREPLINOR_HOST__;
  return Promise.all([host.invoke("plugin:window|is_focused", {}), host.invoke("plugin:window|is_minimized", {})])
    .then(([focused, minimized]) => ({ focused, minimized }));`;

// Minimising and restoring are the window manager's work: on a bare Xvfb
// display this run brings a small one of its own (openbox; xdotool minimises).
async function startWindowManager(display, env) {
  if (process.env.DISPLAY) return { stop: async () => {} };
  const wm = spawn("openbox", ["--sm-disable"], { env: { ...env, DISPLAY: display }, stdio: "ignore" });
  await waitFor(
    () => {
      if (wm.exitCode !== null) throw new Error("openbox exited (is it installed?)");
      return execFileSync("xprop", ["-display", display, "-root", "_NET_SUPPORTING_WM_CHECK"], { encoding: "utf8" })
        .includes("window id");
    },
    { what: "the window manager" },
  );
  return {
    stop: () =>
      new Promise((resolve) => {
        if (wm.exitCode !== null) return resolve();
        wm.once("exit", resolve);
        wm.kill("SIGTERM");
      }),
  };
}

async function startService(workDir) {
  const port = await freePort();
  const service = spawn(SERVICE_BINARY, ["--demo", "--port", String(port), "--db", join(workDir, "demo.db")], {
    stdio: ["ignore", "pipe", "pipe"],
  });
  let output = "";
  service.stdout.on("data", (chunk) => (output += chunk));
  service.stderr.on("data", (chunk) => (output += chunk));
  const url = `http://127.0.0.1:${port}`;
  await waitFor(() => output.includes(url) || (service.exitCode !== null && Promise.reject(new Error(output))), {
    what: "the local service",
  });
  const stop = () =>
    new Promise((resolve) => {
      if (service.exitCode !== null) return resolve();
      service.once("exit", resolve);
      service.kill("SIGTERM");
    });
  return { url, stop };
}

function demoPassword() {
  const settings = join(dirname(SERVICE_BINARY), "demo-settings.json");
  return JSON.parse(readFileSync(settings, "utf8"));
}

async function demoToken(serviceUrl, localPart) {
  const { demo_domain, demo_password } = demoPassword();
  const answer = await fetch(`${serviceUrl}/api/v1/auth/login`, {
    method: "POST",
    headers: { "content-type": "application/json" },
    body: JSON.stringify({ email: `${localPart}@${demo_domain}`, password: demo_password }),
  });
  assert.equal(answer.status, 200);
  return (await answer.json()).token;
}

describe(
  "desktop sign-in hand-off",
  { skip: (!HOST_BINARY || !SERVICE_BINARY) && "TREPLINOR_DESKTOP_BIN or TREPLINOR_SERVICE_BIN is not set" },
  () => {
    let display, windowManager, driver, session, service, workDir, env, dataDir;

    // A second copy of the program, as the system starts it for a link.
    function launchAgain(...args) {
      const started = Date.now();
      const copy = spawn(HOST_BINARY, ["--data-dir", dataDir, ...args], { env, stdio: ["ignore", "ignore", "pipe"] });
      let stderr = "";
      copy.stderr.on("data", (chunk) => (stderr += chunk));
      return new Promise((resolve) => copy.once("exit", (status) => resolve({ status, stderr, ms: Date.now() - started })));
    }

    const path = () => session.execute("return location.pathname");

    // Iconified the way a user's click does it, through the window manager
    // (the driver's own minimise only hides the window).
    async function minimize() {
      execFileSync("xdotool", ["search", "--sync", "--name", "^Treplinor$", "windowminimize", "--sync", "%@"], {
        env,
        timeout: 10000,
      });
      await waitFor(async () => (await session.execute(WINDOW_STATE)).minimized, { what: "the window to minimise" });
    }

    before(async () => {
      display = await startDisplay();
      workDir = mkdtempSync(join(tmpdir(), "treplinor-host-deeplink-"));
      const runtimeDir = join(workDir, "run");
      mkdirSync(runtimeDir);
      chmodSync(runtimeDir, 0o700);
      dataDir = join(workDir, "data");
      env = {
        ...process.env,
        DISPLAY: display.display,
        NO_AT_BRIDGE: "1",
        XDG_RUNTIME_DIR: runtimeDir,
        XDG_DATA_HOME: join(workDir, "xdg-data"),
        XDG_CONFIG_HOME: join(workDir, "xdg-config"),
      };
      windowManager = await startWindowManager(display.display, env);
      service = await startService(workDir);
      driver = await startDriver(env);
      session = await Session.create(driver.url, ["--data-dir", dataDir]);
      await session.waitForMount();
      // As a user who set the service address: the UI talks to this test's service.
      await session.execute("localStorage.setItem('treplinor.apiBase', arguments[0])", `${service.url}/api/v1`);
      await session.execute("location.replace('/login')");
      await session.waitForMount();
      await waitFor(async () => (await path()) === "/login", { what: "the sign-in screen" });
    });

    after(async () => {
      await session?.delete().catch(() => {});
      await driver?.stop();
      await service?.stop();
      await windowManager?.stop();
      await display?.stop();
      if (workDir) rmSync(workDir, { recursive: true, force: true });
    });

    it("registers the treplinor scheme for the user at start", () => {
      const mimeapps = readFileSync(join(env.XDG_CONFIG_HOME, "mimeapps.list"), "utf8");
      assert.match(mimeapps, /^x-scheme-handler\/treplinor=treplinor-desktop-links\.desktop$/m);
      const entry = readFileSync(join(env.XDG_DATA_HOME, "applications", "treplinor-desktop-links.desktop"), "utf8");
      assert.ok(entry.includes(`Exec="${HOST_BINARY}" %u\n`), entry);
    });

    it("a link without a token only brings the minimised window forward", async () => {
      await minimize();

      const copy = await launchAgain("treplinor://auth?state=none");
      assert.equal(copy.status, 0, copy.stderr);
      await waitFor(
        async () => {
          const state = await session.execute(WINDOW_STATE);
          return state.focused && !state.minimized;
        },
        { what: "the window to come forward" },
      );
      assert.equal(await path(), "/login");
    });

    it("a hand-off link signs the UI in and it lands on the dashboard", async () => {
      const token = await demoToken(service.url, "demo.admin");
      await minimize();

      const copy = await launchAgain(`treplinor://auth?token=${token}`);
      assert.equal(copy.status, 0, copy.stderr);
      assert.ok(copy.ms < 5000, `the second copy took ${copy.ms} ms to hand over`);
      await waitFor(async () => (await path()) === "/dashboard", { what: "the dashboard", timeout: 20000 });
      const state = await session.execute(WINDOW_STATE);
      assert.deepEqual(state, { focused: true, minimized: false });
      assert.equal(await session.execute("return localStorage.getItem('treplinor.token')"), token);
    });

    it("the stand-in web sign-in page hands a demo account to the program", async () => {
      const page = await fetch(`${service.url}/desktop/auth/google`);
      assert.equal(page.status, 200);
      const nonce = (await page.text()).match(/name="nonce" value="([0-9a-f]+)"/)[1];
      const chosen = await fetch(`${service.url}/desktop/auth/google`, {
        method: "POST",
        redirect: "manual",
        headers: { "content-type": "application/x-www-form-urlencoded" },
        body: `nonce=${nonce}&account=demo.presedinte`,
      });
      assert.equal(chosen.status, 303);
      const link = chosen.headers.get("location");
      assert.match(link, /^treplinor:\/\/auth\?token=[0-9a-f]{64}$/);

      const copy = await launchAgain(link);
      assert.equal(copy.status, 0, copy.stderr);
      await waitFor(
        async () => JSON.parse((await session.execute("return localStorage.getItem('treplinor.user')")) ?? "{}").name === "Mihai Popescu",
        { what: "the president's session", timeout: 20000 },
      );
      assert.equal(await path(), "/dashboard");
    });
  },
);
