#!/usr/bin/env node
// Stand-in for the maker's update server, for tests and the demo. It serves
// one release from a folder, on this machine only:
//   release.json      { "version", "notes", "pub_date", "required", "package": "<file name>" }
//   <package>         the package (on Linux: the new executable)
//   <package>.minisig its Minisign signature
// GET /desktop/updates/{target}/{arch}/{current_version} answers the manifest
// when the release is newer, 204 otherwise; GET /packages/<package> the package.
// The folder is read on every request, so a test can change the release.
import { spawnSync } from "node:child_process";
import { existsSync, mkdirSync, readFileSync, statSync, writeFileSync, createReadStream } from "node:fs";
import { createServer } from "node:http";
import { homedir } from "node:os";
import { basename, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";

const FEED_PATH = /^\/desktop\/updates\/([\w-]+)\/([\w-]+)\/([\w.+-]+)$/;

function parseVersion(text) {
  const match = /^v?(\d+)\.(\d+)\.(\d+)(?:-([0-9A-Za-z.-]+))?(?:\+[0-9A-Za-z.-]+)?$/.exec(text);
  if (!match) return null;
  return { numbers: match.slice(1, 4).map(Number), prerelease: match[4] ?? null };
}

// Enough of semantic-version order for a stand-in: numbers, then a release
// after its pre-releases, pre-releases by their text.
export function isNewer(candidate, current) {
  const a = parseVersion(candidate);
  const b = parseVersion(current);
  if (!a || !b) return false;
  for (let i = 0; i < 3; i += 1) if (a.numbers[i] !== b.numbers[i]) return a.numbers[i] > b.numbers[i];
  if (a.prerelease === b.prerelease) return false;
  if (a.prerelease === null) return true;
  if (b.prerelease === null) return false;
  return a.prerelease > b.prerelease;
}

function readRelease(folder) {
  const release = JSON.parse(readFileSync(join(folder, "release.json"), "utf8"));
  if (typeof release.package !== "string" || basename(release.package) !== release.package)
    throw new Error("release.json: `package` must be a file name in the folder");
  return release;
}

function manifest(release, folder, origin, platformKey) {
  const signature = readFileSync(join(folder, `${release.package}.minisig`));
  const { package: packageName, ...fields } = release;
  return {
    ...fields,
    platforms: {
      [platformKey]: {
        url: `${origin}/packages/${encodeURIComponent(packageName)}`,
        signature: signature.toString("base64"),
      },
    },
  };
}

function answer(response, status, body, type = "text/plain; charset=utf-8") {
  response.writeHead(status, { "content-type": type, "content-length": Buffer.byteLength(body) });
  response.end(body);
}

export function startUpdateServer({ folder, port = 0 }) {
  const root = resolve(folder);
  let origin = "";
  const server = createServer((request, response) => {
    try {
      const path = new URL(request.url, "http://stand-in").pathname;
      const feed = FEED_PATH.exec(path);
      if (request.method !== "GET") return answer(response, 405, "GET only");
      if (feed) {
        const [, target, arch, current] = feed;
        const release = readRelease(root);
        if (!isNewer(release.version, current)) return answer(response, 204, "");
        const body = JSON.stringify(manifest(release, root, origin, `${target}-${arch}`));
        return answer(response, 200, body, "application/json");
      }
      const release = readRelease(root);
      if (path !== `/packages/${encodeURIComponent(release.package)}`) return answer(response, 404, "not found");
      const file = join(root, release.package);
      response.writeHead(200, { "content-type": "application/octet-stream", "content-length": statSync(file).size });
      createReadStream(file).pipe(response);
    } catch (error) {
      answer(response, 500, String(error?.message ?? error));
    }
  });
  return new Promise((resolvePromise, reject) => {
    server.once("error", reject);
    server.listen(port, "127.0.0.1", () => {
      const bound = server.address().port;
      origin = `http://127.0.0.1:${bound}`;
      resolvePromise({
        port: bound,
        endpoint: `${origin}/desktop/updates/{{target}}/{{arch}}/{{current_version}}`,
        close: () => new Promise((done) => server.close(done)),
      });
    });
  });
}

// The demo signs with a key of its own, made once in the user's data folder
// and never anywhere else.
function prepareDemo(packageFile, version) {
  const data = process.env.XDG_DATA_HOME || join(homedir(), ".local", "share");
  const folder = join(data, "treplinor-update-demo");
  mkdirSync(folder, { recursive: true, mode: 0o700 });
  const publicKey = join(folder, "demo.pub");
  const secretKey = join(folder, "demo.key");
  const run = (args) => {
    const result = spawnSync("minisign", args, { stdio: ["ignore", "ignore", "inherit"] });
    if (result.status !== 0) throw new Error(`minisign ${args[0]} failed`);
  };
  if (!existsSync(secretKey)) run(["-G", "-W", "-p", publicKey, "-s", secretKey]);
  const packageName = "treplinor-desktop-" + version;
  writeFileSync(join(folder, packageName), readFileSync(packageFile), { mode: 0o755 });
  run(["-S", "-s", secretKey, "-m", join(folder, packageName)]);
  writeFileSync(
    join(folder, "release.json"),
    JSON.stringify({ version, notes: "Versiune demonstrativă.", pub_date: new Date().toISOString(), required: false, package: packageName }, null, 2),
  );
  return { folder, publicKey: readFileSync(publicKey).toString("base64") };
}

function option(name, fallback) {
  const at = process.argv.indexOf(name);
  return at > 0 && at + 1 < process.argv.length ? process.argv[at + 1] : fallback;
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const port = Number(option("--port", "8790"));
  let folder = option("--folder", null);
  const demoPackage = option("--demo", null);
  if (demoPackage) {
    const demo = prepareDemo(demoPackage, option("--version", "1.0.9"));
    folder = demo.folder;
    console.log(`Cheia publică a demonstrației (TREPLINOR_UPDATE_PUBLIC_KEY la construire,\n` +
      `sau TREPLINOR_TEST_UPDATE_PUBLIC_KEY la pornire):\n${demo.publicKey}`);
  }
  if (!folder) {
    console.error("utilizare: update-server.mjs --folder DOSAR [--port 8790] | --demo PACHET [--version 1.0.9] [--port 8790]");
    process.exit(2);
  }
  const { endpoint } = await startUpdateServer({ folder, port });
  console.log(`Serverul de actualizări ascultă: ${endpoint}`);
}
