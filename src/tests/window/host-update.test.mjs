// Signed self-update in the real window. A copy of the host (never the build's
// own binary) asks the stand-in update server, which offers 1.0.9 signed with a
// key made here by the minisign tool; the page drives the updater commands
// through the bridge. A package that fails verification leaves the copy as it
// was; a genuine one replaces it, and a restart runs the new program.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { chmodSync, copyFileSync, existsSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, statSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, it } from "node:test";
import { startUpdateServer } from "../../../tools/update-server/update-server.mjs";
import { HOST_BINARY, Session, startDisplay, startDriver, waitFor } from "./harness.mjs";

const CHECK = `
  return window.__TREPLINOR_HOST__.invoke("plugin:updater|check", { timeout: 20000 })
    .then((result) => ({ result }), (error) => ({ error: String(error) }));`;

// Resolves with the channel's messages once the command has answered and its
// "Finished" (if any) has arrived.
const DOWNLOAD_AND_INSTALL = `
  const [rid] = arguments;
  const host = window.__TREPLINOR_HOST__;
  const messages = [];
  const channel = new host.Channel((message) => messages.push(message));
  const settle = async (outcome) => {
    for (let i = 0; i < 40 && !messages.some((m) => m.event === "Finished"); i += 1)
      await new Promise((done) => setTimeout(done, 25));
    return { ...outcome, messages };
  };
  return host.invoke("plugin:updater|download_and_install", { rid, onEvent: channel })
    .then((result) => settle({ result }), (error) => settle({ error: String(error) }));`;

describe("desktop host signed self-update", { skip: !HOST_BINARY && "TREPLINOR_DESKTOP_BIN is not set" }, () => {
  let display, driver, session, server, workDir, releaseDir, program, secretKey, marker;

  // Offers `version` with `packageBytes`, signed over `signedBytes`.
  function offer(version, packageBytes, signedBytes = packageBytes) {
    const name = `treplinor-desktop-${version}`;
    writeFileSync(join(releaseDir, name), signedBytes);
    execFileSync("minisign", ["-S", "-s", secretKey, "-m", join(releaseDir, name)], { stdio: "ignore" });
    writeFileSync(join(releaseDir, name), packageBytes);
    writeFileSync(
      join(releaseDir, "release.json"),
      JSON.stringify({ version, notes: "Remedieri", pub_date: "2026-12-15T08:00:00Z", required: false, package: name }),
    );
  }

  async function check() {
    const { result, error } = await session.execute(CHECK);
    assert.equal(error, undefined);
    return result;
  }

  before(async () => {
    display = await startDisplay();
    workDir = mkdtempSync(join(tmpdir(), "treplinor-host-update-"));
    releaseDir = join(workDir, "release");
    marker = join(workDir, "restarted.txt");
    mkdirSync(releaseDir);
    mkdirSync(join(workDir, "bin"));
    program = join(workDir, "bin", "treplinor-desktop");
    copyFileSync(HOST_BINARY, program);
    chmodSync(program, 0o755);

    const publicKey = join(workDir, "update.pub");
    secretKey = join(workDir, "update.key");
    execFileSync("minisign", ["-G", "-W", "-p", publicKey, "-s", secretKey], { stdio: "ignore" });
    server = await startUpdateServer({ folder: releaseDir });

    driver = await startDriver({
      ...process.env,
      DISPLAY: display.display,
      NO_AT_BRIDGE: "1",
      TREPLINOR_TEST_UPDATE_ENDPOINT: server.endpoint,
      TREPLINOR_TEST_UPDATE_PUBLIC_KEY: readFileSync(publicKey).toString("base64"),
    });
    session = await Session.create(driver.url, ["--data-dir", join(workDir, "data")], program);
    await session.waitForMount();
  });

  after(async () => {
    await session?.delete().catch(() => {});
    await driver?.stop();
    await server?.close();
    await display?.stop();
    if (workDir) rmSync(workDir, { recursive: true, force: true });
  });

  it("finds no update when the server offers nothing newer", async () => {
    offer("1.0.8", Buffer.from("#!/bin/sh\n"));
    assert.equal(await check(), null);
  });

  it("refuses a package whose signature does not verify and leaves the program byte for byte", async () => {
    const genuine = Buffer.from("#!/bin/sh\necho genuine\n");
    offer("1.0.9", Buffer.from("#!/bin/sh\necho tampered\n"), genuine);
    const update = await check();
    assert.equal(update.version, "1.0.9");

    const { result, error } = await session.execute(DOWNLOAD_AND_INSTALL, update.rid);
    assert.equal(result, undefined);
    assert.match(error, /signature/);
    assert.ok(readFileSync(program).equals(readFileSync(HOST_BINARY)), "the program changed");
    assert.deepEqual(readdirSync(join(workDir, "bin")), ["treplinor-desktop"]);
  });

  it("downloads with progress, replaces the program, and a restart runs the new one", async () => {
    const script = Buffer.from(`#!/bin/sh\necho "1.0.9" > '${marker}'\n`);
    offer("1.0.9", script);
    const update = await check();
    assert.deepEqual(
      { ...update, rid: typeof update.rid },
      {
        rid: "number",
        version: "1.0.9",
        currentVersion: "1.0.8",
        date: "2026-12-15T08:00:00Z",
        body: "Remedieri",
        rawJson: update.rawJson,
      },
    );
    assert.equal(update.rawJson.required, false);

    const { result, error, messages } = await session.execute(DOWNLOAD_AND_INSTALL, update.rid);
    assert.equal(error, undefined);
    assert.equal(result, null);
    assert.deepEqual(messages[0], { event: "Started", data: { contentLength: script.length } });
    assert.deepEqual(messages.at(-1), { event: "Finished" });
    const progress = messages.slice(1, -1);
    assert.ok(progress.length > 0 && progress.every((m) => m.event === "Progress"));
    assert.equal(progress.reduce((sum, m) => sum + m.data.chunkLength, 0), script.length);

    assert.ok(readFileSync(program).equals(script), "the program was not replaced");
    assert.equal(statSync(program).mode & 0o777, 0o755);
    assert.deepEqual(readdirSync(join(workDir, "bin")), ["treplinor-desktop"]);

    assert.ok(!existsSync(marker));
    // The window may be gone before the driver hears back.
    await session
      .execute(`window.__TREPLINOR_HOST__.invoke("plugin:process|restart"); return true;`)
      .catch(() => {});
    await waitFor(() => existsSync(marker), { what: "the new program to run", timeout: 15000 });
    assert.equal(readFileSync(marker, "utf8"), "1.0.9\n");
  });
});
