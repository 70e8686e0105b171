import { spawn, execFile, type ChildProcess } from 'node:child_process';
import { mkdtemp, rm } from 'node:fs/promises';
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
  stop(): Promise<void>;
  /** Mail the service has "sent", newest last. */
  outbox(): Promise<OutboxMail[]>;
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
  const args = ['--db', dbFile, '--port', '0', '--ui', path.join(uiDir, 'dist')];
  if (options.demo ?? true) args.push('--demo');
  const child = spawn(serviceBinary, args, { stdio: ['ignore', 'pipe', 'pipe'] });
  const url = await waitForListeningLine(child);

  return {
    url,
    dbFile,
    async stop() {
      if (child.exitCode === null) {
        const exited = new Promise((resolve) => child.once('exit', resolve));
        child.kill('SIGTERM');
        await exited;
      }
      await rm(dir, { recursive: true, force: true });
    },
    async outbox() {
      const { stdout } = await run(serviceBinary, ['--db', dbFile, '--print-outbox']);
      return stdout
        .split('\n')
        .filter((line) => line.trim() !== '')
        .map((line) => JSON.parse(line) as OutboxMail);
    },
  };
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
  });
}
