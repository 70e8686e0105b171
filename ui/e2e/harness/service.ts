import { spawn, execFile, type ChildProcess } from 'node:child_process';
import { mkdtemp, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { promisify } from 'node:util';
import { fileURLToPath } from 'node:url';

const run = promisify(execFile);
const uiDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');

export const serviceBinary = path.resolve(
  uiDir,
  process.env.TREPLINOR_SERVICE_BIN ?? '../build/service/treplinor-service',
);

export interface RunningService {
  /** Origin serving both the built UI and the API, e.g. http://127.0.0.1:41234 */
  url: string;
  dbFile: string;
  /** Stops the service and removes its database. */
  stop(): Promise<void>;
  /** Stops the process but keeps the database, so that `resume` continues where it stopped. */
  pause(): Promise<void>;
  /** Starts the service again on the same port and database. */
  resume(): Promise<void>;
  /** Mail the service has "sent", newest last. */
  outbox(): Promise<OutboxMail[]>;
  /** Runs SQL on the service's database (states the demo data does not have, or checks); its output as text. */
  sql(statement: string): Promise<string>;
}

export interface OutboxMail {
  to: string;
  subject: string;
  body: string;
}

/** Starts the local service on a free port with a fresh database seeded with the demo data. */
export async function startService(options: { demo?: boolean } = {}): Promise<RunningService> {
  const dir = await mkdtemp(path.join(tmpdir(), 'treplinor-e2e-'));
  const dbFile = path.join(dir, 'service.db');
  const baseArgs = ['--db', dbFile, '--ui', path.join(uiDir, 'dist')];
  if (options.demo ?? true) baseArgs.push('--demo');

  let child = spawn(serviceBinary, [...baseArgs, '--port', '0'], { stdio: ['ignore', 'pipe', 'pipe'] });
  const url = await waitForListeningLine(child);
  const port = new URL(url).port;

  const stopProcess = async () => {
    if (child.exitCode !== null || child.signalCode !== null) return;
    const exited = new Promise((resolve) => child.once('exit', resolve));
    child.kill('SIGTERM');
    await exited;
  };

  return {
    url,
    dbFile,
    async stop() {
      await stopProcess();
      await rm(dir, { recursive: true, force: true });
    },
    pause: stopProcess,
    async resume() {
      child = spawn(serviceBinary, [...baseArgs, '--port', port], { stdio: ['ignore', 'pipe', 'pipe'] });
      await waitForListeningLine(child);
    },
    async outbox() {
      const { stdout } = await run(serviceBinary, ['--db', dbFile, '--print-outbox']);
      return stdout
        .split('\n')
        .filter((line) => line.trim() !== '')
        .map((line) => JSON.parse(line) as OutboxMail);
    },
    async sql(statement) {
      const { stdout } = await run('sqlite3', ['-cmd', '.timeout 5000', dbFile, statement]);
      return stdout.trim();
    },
  };
}

export interface DemoSettings {
  domain: string;
  password: string;
}

/** The demo accounts' domain and shared password, as the service is configured with them. */
export async function demoSettings(): Promise<DemoSettings> {
  const text = await readFile(path.resolve(uiDir, '../service/demo/settings.json'), 'utf8');
  const settings = JSON.parse(text) as { demo_domain: string; demo_password: string };
  return { domain: settings.demo_domain, password: settings.demo_password };
}

function waitForListeningLine(child: ChildProcess): Promise<string> {
  return new Promise((resolve, reject) => {
    let seen = '';
    const timer = setTimeout(() => reject(new Error(`service did not start:\n${seen}`)), 15_000);
    const onData = (chunk: Buffer) => {
      seen += chunk.toString();
      const match = /http:\/\/127\.0\.0\.1:\d+/.exec(seen);
      if (match) {
        clearTimeout(timer);
        resolve(match[0]);
      }
    };
    child.stdout?.on('data', onData);
    child.stderr?.on('data', (chunk: Buffer) => (seen += chunk.toString()));
    child.once('exit', (code) => {
      clearTimeout(timer);
      reject(new Error(`service exited with ${code}:\n${seen}`));
    });
    child.once('error', (error) => {
      clearTimeout(timer);
      reject(new Error(`service could not be started (${serviceBinary}): ${error.message}`));
    });
  });
}
