// The command bridge in the real window: a page script calls the host's
// commands; the save dialog and the launcher are replaced by their test seams
// (TREPLINOR_TEST_SAVE_PATH, TREPLINOR_TEST_OPENER_LOG), the temporary folder
// by TMPDIR.
import assert from "node:assert/strict";
import { existsSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { createServer } from "node:http";
import { after, before, describe, it } from "node:test";
import { HOST_BINARY, Session, startDisplay, startDriver } from "./harness.mjs";

// Runs in the page: every byte value, then a pattern, as the UI would hand them over.
const SEND_BYTES = `
  const [command, name, size] = arguments;
  const bytes = new Uint8Array(size);
  for (let i = 0; i < size; i += 1) bytes[i] = (i * 7 + (i >> 8)) % 256;
  return window.__TREPLINOR_HOST__
    .invoke(command, bytes, { headers: { "x-filename": encodeURIComponent(name), "content-type": "application/octet-stream" } })
    .then((result) => ({ result }), (error) => ({ error }));`;

const INVOKE = `
  const [command, args] = arguments;
  return window.__TREPLINOR_HOST__.invoke(command, args).then((result) => ({ result }), (error) => ({ error }));`;

function expectedBytes(size) {
  const bytes = Buffer.alloc(size);
  for (let i = 0; i < size; i += 1) bytes[i] = (i * 7 + (i >> 8)) % 256;
  return bytes;
}

describe("desktop host command bridge", { skip: !HOST_BINARY && "TREPLINOR_DESKTOP_BIN is not set" }, () => {
  let display, driver, session, workDir, savedDir, runtimeDir, openerLog;

  before(async () => {
    display = await startDisplay();
    workDir = mkdtempSync(join(tmpdir(), "treplinor-host-bridge-"));
    savedDir = join(workDir, "saved");
    runtimeDir = join(workDir, "run");
    openerLog = join(workDir, "opened.log");
    mkdirSync(savedDir);
    mkdirSync(runtimeDir, { mode: 0o700 });
    driver = await startDriver({
      ...process.env,
      DISPLAY: display.display,
      NO_AT_BRIDGE: "1",
      XDG_RUNTIME_DIR: runtimeDir,
      TREPLINOR_TEST_OPENER_LOG: openerLog,
      TREPLINOR_TEST_SAVE_PATH: join(savedDir, "{name}"),
    });
    session = await Session.create(driver.url, ["--data-dir", join(workDir, "data")]);
    await session.waitForMount();
  });

  after(async () => {
    await session?.delete().catch(() => {});
    await driver?.stop();
    await display?.stop();
    if (workDir) rmSync(workDir, { recursive: true, force: true });
  });

  it("saves the page's bytes unchanged under the name the dialog was given", async () => {
    const size = 256 * 1024 + 3;
    const { result, error } = await session.execute(SEND_BYTES, "save_file", "Listă de plată martie.pdf", size);
    assert.equal(error, undefined);
    const expectedPath = join(savedDir, "Listă de plată martie.pdf");
    assert.equal(result, expectedPath);
    assert.ok(readFileSync(expectedPath).equals(expectedBytes(size)), "the saved file differs from the page's bytes");
  });

  it("opens bytes from the treplinor-pdf folder of the user's runtime folder and refuses other types", async () => {
    const opened = await session.execute(SEND_BYTES, "open_bytes", "Chitanță 12.pdf", 1000);
    assert.deepEqual(opened, { result: null });
    const written = join(runtimeDir, "treplinor-pdf", "Chitanță 12.pdf");
    assert.ok(readFileSync(written).equals(expectedBytes(1000)));
    assert.deepEqual(readFileSync(openerLog, "utf8").trim().split("\n"), [`file://${written}`]);

    const refused = await session.execute(SEND_BYTES, "open_bytes", "arhiva.zip", 10);
    assert.deepEqual(refused, { error: "Tip de fișier nepermis." });
    assert.ok(!existsSync(join(runtimeDir, "treplinor-pdf", "arhiva.zip")));
  });

  it("refuses file commands sent as JSON", async () => {
    assert.deepEqual(await session.execute(INVOKE, "save_file", { bytes: [1, 2, 3] }), {
      error: "Fișierul trebuie trimis ca octeți.",
    });
  });

  it("rejects platform commands outside the window's permission set, and unknown ones", async () => {
    assert.deepEqual(await session.execute(INVOKE, "plugin:treplinor-push|status", {}), {
      error: "Command plugin:treplinor-push|status not allowed by ACL",
    });
    assert.deepEqual(await session.execute(INVOKE, "plugin:process|exit", { code: 0 }), {
      error: "Command plugin:process|exit not allowed by ACL",
    });
    assert.deepEqual(await session.execute(INVOKE, "no_such_command", {}), { error: "Command no_such_command not found" });
    assert.deepEqual(await session.execute(INVOKE, "plugin:app|version", {}), { result: "1.0.8" });
  });

  it("takes set_payment_embed only with a boolean", async () => {
    assert.deepEqual(await session.execute(INVOKE, "set_payment_embed", { active: true }), { result: null });
    const refused = await session.execute(INVOKE, "set_payment_embed", { active: "true" });
    assert.match(refused.error, /^invalid args `active` for command `set_payment_embed`/);
    assert.deepEqual(await session.execute(INVOKE, "set_payment_embed", { active: false }), { result: null });
  });

  it("delivers host events to the page's listeners until they stop listening", async () => {
    const received = await session.execute(`
      const host = window.__TREPLINOR_HOST__;
      const seen = [];
      const stop = await host.listen("treplinor://test", (event) => seen.push(event.payload));
      await host.invoke("plugin:event|emit", { event: "treplinor://test", payload: { token: "abc", n: 1 } });
      await new Promise((resolve) => setTimeout(resolve, 200));
      stop();
      await host.invoke("plugin:event|emit", { event: "treplinor://test", payload: "late" });
      await new Promise((resolve) => setTimeout(resolve, 200));
      return seen;`);
    assert.deepEqual(received, [{ token: "abc", n: 1 }]);
  });

  it("gives no bridge to a page of another origin, and refuses its direct calls", async () => {
    const server = createServer((_, response) => response.end("<!doctype html><title>alt</title><p>alt</p>"));
    await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
    try {
      // Local hosts are allowed in the window (the development server), so this loads.
      await session.navigate(`http://127.0.0.1:${server.address().port}/`);
      const probe = await session.execute(`
        const direct = window.webkit.messageHandlers.treplinor
          .postMessage(JSON.stringify({ token: "guess", cmd: "plugin:app|version", args: {} }))
          .then(() => "answered", (error) => String(error.message || error));
        const bytes = fetch("ipc://localhost/save_file", { method: "POST", body: new Uint8Array([1]) })
          .then((response) => response.status, () => "failed");
        return Promise.all([typeof window.__TREPLINOR_HOST__, direct, bytes]);`);
      assert.equal(probe[0], "undefined");
      assert.match(probe[1], /refused/);
      assert.notEqual(probe[2], 200);
    } finally {
      server.close();
    }
    assert.equal(readdirSync(savedDir).length, 1, "nothing beyond the first test's file was saved");
  });
});
