// The real host window under X, driven through WebKitWebDriver: the embedded
// UI, the user agent, the app origin's routes and storage, and the
// navigation policy with the URL opener replaced by its file-log test seam.
import assert from "node:assert/strict";
import { existsSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, it } from "node:test";
import { setTimeout as sleep } from "node:timers/promises";
import { HOST_BINARY, Session, startDisplay, startDriver, waitFor } from "./harness.mjs";

describe("desktop host window", { skip: !HOST_BINARY && "TREPLINOR_DESKTOP_BIN is not set" }, () => {
  let display, driver, session, workDir, dataDir, openerLog;

  const openedUrls = () => (existsSync(openerLog) ? readFileSync(openerLog, "utf8").split("\n").filter(Boolean) : []);

  before(async () => {
    display = await startDisplay();
    workDir = mkdtempSync(join(tmpdir(), "treplinor-host-window-"));
    dataDir = join(workDir, "data");
    openerLog = join(workDir, "opened-urls.log");
    driver = await startDriver({
      ...process.env,
      DISPLAY: display.display,
      NO_AT_BRIDGE: "1",
      TREPLINOR_TEST_OPENER_LOG: openerLog,
    });
    session = await Session.create(driver.url, ["--data-dir", dataDir]);
  });

  after(async () => {
    await session?.delete().catch(() => {});
    await driver?.stop();
    await display?.stop();
    if (workDir) rmSync(workDir, { recursive: true, force: true });
  });

  it("starts on the embedded UI's first screen and mounts it", async () => {
    await session.waitForMount();
    assert.match(await session.url(), /^app:\/\/treplinor\//);
    // The signed-out UI may pass through an empty frame while it restores the session.
    await waitFor(() => session.execute("return document.getElementById('root').childElementCount > 0"), {
      what: "the UI's first screen",
    });
  });

  it("sends the product token at the end of the user agent", async () => {
    const userAgent = await session.execute("return navigator.userAgent");
    assert.ok(userAgent.endsWith(" TreplinorDesktop/1.0.8"), userAgent);
    assert.match(userAgent, /^Mozilla\/5\.0 \(Windows NT 10\.0; Win64; x64\)/);
  });

  it("answers the app origin with HTTP headers that a script's fetch reads", async () => {
    const types = await session.execute(`
      const main = document.querySelector('script[type=module][src]').getAttribute('src');
      const typeOf = async (path) => (await fetch(path)).headers.get('content-type');
      return Promise.all([typeOf('/'), typeOf(main), typeOf('/logo.svg'), typeOf('/dashboard')]);`);
    assert.deepEqual(types, ["text/html", "text/javascript", "image/svg+xml", "text/html"]);
  });

  it("reloads a client-side route from the entry document", async () => {
    // A route the signed-out UI keeps (protected ones redirect to it).
    await session.navigate("app://treplinor/login");
    await session.waitForMount();
    assert.equal(await session.execute("return location.pathname"), "/login");
  });

  it("hands https links and new windows to the opener and stays on the UI", async () => {
    const before = await session.url();
    await session.execute(`
      for (const [id, href, target] of [["plain", "https://www.example.ro/politica", ""],
                                         ["blank", "https://www.example.ro/termeni", "_blank"]]) {
        const link = Object.assign(document.createElement("a"), { id, href, textContent: id });
        if (target) link.target = target;
        document.body.prepend(link);
      }
      // window.open needs a user gesture, as in the UI's own click handlers.
      const button = Object.assign(document.createElement("button"), { id: "popup", textContent: "popup" });
      button.onclick = () => window.open("https://www.example.ro/ajutor", "_blank");
      document.body.prepend(button);`);
    await session.click("#plain");
    await session.click("#blank");
    await session.click("#popup");
    const expected = ["https://www.example.ro/politica", "https://www.example.ro/termeni", "https://www.example.ro/ajutor"];
    await waitFor(() => expected.every((url) => openedUrls().includes(url)), {
      what: `the opener log to list ${expected.join(", ")}; it has [${openedUrls().join(", ")}]`,
    }).catch(() => assert.deepEqual(openedUrls().sort(), expected.sort()));
    assert.equal(await session.url(), before);
    assert.equal((await session.windowHandles()).length, 1);
  });

  it("never loads or opens a local file (a file dropped on the window)", async () => {
    const before = await session.url();
    await session.execute("location.href = 'file:///etc/hostname'");
    await sleep(500);
    assert.equal(await session.url(), before);
    assert.equal(await session.execute("return document.documentElement.dataset.mounted"), "1");
    assert.ok(!openedUrls().some((url) => url.startsWith("file:")), openedUrls().join(", "));
  });

  it("keeps local storage across a restart", async () => {
    const value = `kept-${process.pid}-${Date.now()}`;
    await session.execute("localStorage.setItem('treplinor.test.persisted', arguments[0])", value);
    await session.delete();
    session = undefined;
    session = await Session.create(driver.url, ["--data-dir", dataDir]);
    await session.waitForMount();
    assert.equal(await session.execute("return localStorage.getItem('treplinor.test.persisted')"), value);
  });
});
