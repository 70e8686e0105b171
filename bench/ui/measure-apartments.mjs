// Figures of the apartments register with 2,000 units, in Chromium against the local service.
// Usage: node bench/ui/measure-apartments.mjs <service binary> [runs]
// Targets: opening the register to all rows shown < 1.5 s; a key typed in the search box to repaint < 50 ms.
import { execFile, spawn } from 'node:child_process';
import { mkdtemp, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { promisify } from 'node:util';
import { launchChromium, printFigure, uiDir } from './benchChromium.mjs';

const run = promisify(execFile);

const serviceBinary = path.resolve(process.argv[2] ?? 'build/service/treplinor-service');
const runs = Number(process.argv[3] ?? 5);
const UNITS = 2000;

async function startService(dbFile) {
  const child = spawn(serviceBinary, ['--db', dbFile, '--demo', '--ui', path.join(uiDir, 'dist'), '--port', '0'], {
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  const url = await new Promise((resolve, reject) => {
    let seen = '';
    child.stdout.on('data', (chunk) => {
      seen += chunk;
      const found = /http:\/\/127\.0\.0\.1:\d+/.exec(seen);
      if (found) resolve(found[0]);
    });
    child.once('exit', () => reject(new Error(`the service stopped: ${seen}`)));
  });
  return { url, stop: () => new Promise((resolve) => (child.once('exit', resolve), child.kill('SIGTERM'))) };
}

// Every association of the demo gets enough units to hold 2,000, spread over its staircases.
async function fillUnits(dbFile) {
  const sql = `
    WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ${UNITS}),
    places AS (SELECT s.tenant_id, s.building_id, s.id AS staircase_id,
                      ROW_NUMBER() OVER (PARTITION BY s.tenant_id ORDER BY s.id) - 1 AS slot,
                      COUNT(*) OVER (PARTITION BY s.tenant_id) AS slots FROM staircases s)
    INSERT INTO apartments (tenant_id, building_id, staircase_id, number, floor, surface_mp, shares, person_count,
                            owner_name, balance, created_at, updated_at)
    SELECT p.tenant_id, p.building_id, p.staircase_id, CAST(1000 + n.i AS TEXT), n.i % 10, 40 + n.i % 40, 0.05,
           1 + n.i % 4, 'Proprietar ' || n.i, (n.i % 7) * 12.5 - 25, datetime('now'), datetime('now')
    FROM n JOIN places p ON n.i % p.slots = p.slot
    WHERE n.i <= ${UNITS} - (SELECT COUNT(*) FROM apartments a WHERE a.tenant_id = p.tenant_id);`;
  await run('sqlite3', ['-cmd', '.timeout 5000', dbFile, sql]);
}

async function demoAccount() {
  const settings = JSON.parse(await readFile(path.resolve(import.meta.dirname, '../../service/demo/settings.json'), 'utf8'));
  return {
    email: `demo.admin@${process.env.TREPLINOR_DEMO_DOMAIN ?? settings.demo_domain}`,
    password: process.env.TREPLINOR_DEMO_PASSWORD ?? settings.demo_password,
  };
}

async function signedInPage(browser, url) {
  const page = await browser.newPage({ viewport: { width: 1440, height: 900 }, locale: 'ro-RO' });
  await page.goto(new URL('/login', url).toString());
  const account = await demoAccount();
  await page.getByLabel('Email').fill(account.email);
  await page.getByLabel('Parolă', { exact: true }).fill(account.password);
  await page.getByRole('button', { name: 'Autentificare', exact: true }).click();
  await page.waitForURL('**/dashboard');
  return page;
}

// From the click on the menu entry to the frame after the last page of units has been drawn.
async function openRegister(page) {
  // The menu fills in once the permissions of the association have loaded.
  await page.waitForSelector('a[href="/admin/apartments"]');
  await page.evaluate(() => {
    window.__openedAt = performance.now();
    document.querySelector('a[href="/admin/apartments"]').click();
  });
  await page.waitForFunction(
    () =>
      document.querySelector('[aria-label="Apartamente"] [role="row"]') !== null &&
      document.querySelector('.b-loading-more') === null &&
      document.querySelector('[aria-busy="true"]') === null,
    null,
    { polling: 'raf', timeout: 30000 },
  );
  return page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => resolve(performance.now() - window.__openedAt))));
}

// One key typed into the search box: from the input event to the first frame whose grid differs.
async function typeInSearch(page, text) {
  return page.evaluate(async (typed) => {
    const box = document.querySelector('input[placeholder="Număr sau nume…"]');
    const grid = document.querySelector('[aria-label="Apartamente"]');
    const before = grid.innerText;
    const setValue = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set;
    const started = performance.now();
    setValue.call(box, typed);
    box.dispatchEvent(new Event('input', { bubbles: true }));
    for (;;) {
      await new Promise((resolve) => requestAnimationFrame(resolve));
      if (grid.innerText !== before) return performance.now() - started;
      if (performance.now() - started > 5000) throw new Error('the search never applied');
    }
  }, text);
}

const dir = await mkdtemp(path.join(tmpdir(), 'treplinor-bench-'));
const dbFile = path.join(dir, 'service.db');
const first = await startService(dbFile);
await first.stop();
await fillUnits(dbFile);
const service = await startService(dbFile);
const browser = await launchChromium();
try {
  const opened = [];
  const typed = [];
  for (let i = 0; i < runs; i++) {
    const page = await signedInPage(browser, service.url);
    opened.push(await openRegister(page));
    for (const text of ['1', '15', '152', '1523']) typed.push(await typeInSearch(page, text));
    await page.close();
  }
  console.log(`apartments register with ${UNITS} units`);
  printFigure('menu click → all rows shown', opened, 1500);
  printFigure('key in search box → repaint', typed, 50);
} finally {
  await browser.close();
  await service.stop();
  await rm(dir, { recursive: true, force: true });
}
