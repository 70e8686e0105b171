// Start-up failures of the host process: one line on stderr, status 101.
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { describe, it } from "node:test";
import { HOST_BINARY } from "./harness.mjs";

function runHost(args, env) {
  const { DISPLAY, WAYLAND_DISPLAY, ...rest } = process.env;
  return spawnSync(HOST_BINARY, args, { env: { ...rest, NO_AT_BRIDGE: "1", ...env }, encoding: "utf8", timeout: 20000 });
}

describe("desktop host start-up failures", { skip: !HOST_BINARY && "TREPLINOR_DESKTOP_BIN is not set" }, () => {
  it("stops with the Romanian message when no window can be made", () => {
    const result = runHost([], { HOME: "/nonexistent-home" });
    assert.equal(result.status, 101);
    assert.match(result.stderr, /eroare la pornirea aplicației Treplinor/);
  });

  it("reports a bad configuration on one line", () => {
    for (const args of [["--data-dir"], ["--no-such-option"]]) {
      const result = runHost(args, {});
      assert.equal(result.status, 101, args.join(" "));
      assert.equal(result.stderr.trim().split("\n").length, 1, result.stderr);
    }
  });
});
