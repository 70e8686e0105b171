// Figures of the month's distribution screen on an association of 2,000 apartments with 40 invoices, in Chromium
// against the local service.
// Usage: node bench/ui/measure-distribution.mjs <service binary> [runs]
// Targets: from the click on the menu entry to every invoice's preview shown < 1.5 s; one preview call on the
// service < 50 ms. Also printed: how long a preview call took as the browser saw it, and how many were in flight.
import { execFile, spawn } from 'node:child_process';
import { mkdtemp, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { promisify } from 'node:util';
import { launchChromium, median, uiDir } from './benchChromium.mjs';

const run = promisify(execFile);

const serviceBinary = path.resolve(process.argv[2] ?? 'build/service/treplinor-service');
const runs = Number(process.argv[3] ?? 5);
const UNITS = 2000;
const INVOICES = 40;
const ROUTE = '/admin/distribution';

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
  const stop = () =>
    child.exitCode !== null || child.signalCode !== null ? Promise.resolve() : new Promise((resolve) => (child.once('exit', resolve), child.kill('SIGTERM')));
  return { url, stop };
}

const sql = async (dbFile, statement) => (await run('sqlite3', ['-cmd', '.timeout 5000', dbFile, statement])).stdout.trim();

async function demoAccount() {
  const settings = JSON.parse(await readFile(path.resolve(import.meta.dirname, '../../service/demo/settings.json'), 'utf8'));
  // The president belongs to the demo association that has a month of invoices, and may change its distribution.
  return {
    email: `demo.presedinte@${process.env.TREPLINOR_DEMO_DOMAIN ?? settings.demo_domain}`,
    password: process.env.TREPLINOR_DEMO_PASSWORD ?? settings.demo_password,
  };
}

// The month the screen opens on (the previous calendar month) and its invoices, as the service lists them.
function openingMonth() {
  const now = new Date();
  return now.getMonth() === 0 ? { year: now.getFullYear() - 1, month: 12 } : { year: now.getFullYear(), month: now.getMonth() };
}

async function signIn(url) {
  const account = await demoAccount();
  const login = await fetch(new URL('/api/v1/auth/login', url), {
    method: 'POST',
    headers: { 'Content-Type': 'application/json', Accept: 'application/json' },
    body: JSON.stringify({ email: account.email, password: account.password, device_name: 'desktop' }),
  }).then((response) => response.json());
  return login.data ?? login;
}

async function monthExpenses(url, tenant) {
  const { token } = await signIn(url);
  const { year, month } = openingMonth();
  const answer = await fetch(new URL(`/api/v1/distribution/overview?year=${year}&month=${month}`, url), {
    headers: { Authorization: `Bearer ${token}`, 'X-Tenant-ID': String(tenant), Accept: 'application/json' },
  }).then((response) => response.json());
  return answer.data ?? answer;
}

// The demo association grows to 2,000 apartments (persons, shares and surfaces from the register, so every method
// has weights) and its month to 40 invoices: the demo's own, then invoices over the association or one staircase,
// every fourth cut into a line on a staircase.
async function fill(dbFile, tenant, already) {
  const { year, month } = openingMonth();
  const issued = `${year}-${String(month).padStart(2, '0')}-05`;
  await sql(
    dbFile,
    `
    WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ${UNITS}),
    places AS (SELECT s.building_id, s.id AS staircase_id, ROW_NUMBER() OVER (ORDER BY s.id) - 1 AS slot,
                      COUNT(*) OVER () AS slots FROM staircases s WHERE s.tenant_id = ${tenant})
    INSERT INTO apartments (tenant_id, building_id, staircase_id, number, floor, surface_mp, shares, person_count,
                            owner_name, created_at, updated_at)
    SELECT ${tenant}, p.building_id, p.staircase_id, CAST(1000 + n.i AS TEXT), n.i % 10, 40000 + (n.i % 40) * 1000, 500,
           n.i % 5, 'Proprietar ' || n.i, datetime('now'), datetime('now')
    FROM n JOIN places p ON n.i % p.slots = p.slot
    WHERE n.i <= ${UNITS} - (SELECT COUNT(*) FROM apartments a WHERE a.tenant_id = ${tenant});

    WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ${INVOICES - already}),
    columns AS (SELECT id, ROW_NUMBER() OVER (ORDER BY id) - 1 AS slot, COUNT(*) OVER () AS slots FROM expense_categories
                WHERE tenant_id = ${tenant} AND distribution_method IN ('per_person', 'per_apartment', 'per_quota')),
    stairs AS (SELECT id, ROW_NUMBER() OVER (ORDER BY id) - 1 AS slot, COUNT(*) OVER () AS slots FROM staircases
               WHERE tenant_id = ${tenant})
    INSERT INTO provider_invoices (tenant_id, provider_id, expense_category_id, invoice_number, period_year, period_month,
                                   issue_date, amount_total, staircase_ids, created_at, updated_at)
    SELECT ${tenant}, (SELECT MIN(id) FROM providers WHERE tenant_id = ${tenant}), c.id, 'BENCH ' || n.i, ${year}, ${month},
           '${issued}', 100000 + (n.i * 7919) % 900000,
           CASE WHEN n.i % 2 = 0 THEN '[]' ELSE '[' || s.id || ']' END, datetime('now'), datetime('now')
    FROM n JOIN columns c ON n.i % c.slots = c.slot JOIN stairs s ON n.i % s.slots = s.slot;

    INSERT INTO distribution_lines (tenant_id, invoice_id, category_id, amount, scope_type, scope_id, method,
                                    created_at, updated_at)
    SELECT i.tenant_id, i.id, i.expense_category_id, 50000, 'staircase',
           (SELECT MIN(id) FROM staircases WHERE tenant_id = ${tenant}), 'per_apartment', datetime('now'), datetime('now')
    FROM provider_invoices i WHERE i.tenant_id = ${tenant} AND i.invoice_number LIKE 'BENCH %'
      AND CAST(SUBSTR(i.invoice_number, 7) AS INTEGER) % 4 = 0;`,
  );
}

// As the browser tests start: the service's address and a signed-in session stored before the UI reads them.
async function signedInPage(browser, url) {
  const session = await signIn(url);
  const context = await browser.newContext({ viewport: { width: 1440, height: 900 }, locale: 'ro-RO' });
  await context.addInitScript((values) => {
    if (localStorage.getItem('treplinor.storageVersion') !== null) return;
    localStorage.setItem('treplinor.storageVersion', '3');
    localStorage.setItem('treplinor.apiBase', values.apiBase);
    localStorage.setItem('treplinor.token', values.token);
    localStorage.setItem('treplinor.user', JSON.stringify(values.user));
  }, { apiBase: `${url}/api/v1`, token: session.token, user: session.user });
  const page = await context.newPage();
  await page.goto(new URL('/dashboard', url).toString());
  return page;
}

// From the click on the menu entry to the frame after the last preview has been drawn: every preview call has
// answered and no invoice is still counted "în calcul".
async function openDistribution(page, previewCalls, { settled = true } = {}) {
  await page.waitForSelector(`a[href="${ROUTE}"]`);
  // Mostly a user clicks on a dashboard that has settled: the shell has chosen the member's apartment. The early
  // click, as soon as the menu shows, finds the shell still starting: its apartment choice must not restart the
  // screen.
  if (settled) {
    await page.waitForFunction(() => localStorage.getItem('treplinor.apartmentId') !== null, null, { timeout: 60000 });
    await page.waitForLoadState('networkidle');
    await page.waitForTimeout(500);
  }
  await page.evaluate((route) => {
    performance.setResourceTimingBufferSize(100000);
    performance.clearResourceTimings();
    window.__openedAt = performance.now();
    document.querySelector(`a[href="${route}"]`).click();
  }, ROUTE);
  await page.waitForFunction(
    (expected) => {
      const answered = performance.getEntriesByType('resource').filter((entry) => entry.name.includes('/distribution-lines/preview'));
      const figures = document.querySelector('.distribution-figures');
      return answered.length >= expected && figures !== null && !figures.textContent.includes('în calcul');
    },
    previewCalls,
    { polling: 'raf', timeout: 60000 },
  );
  return page.evaluate(
    () =>
      new Promise((resolve) =>
        requestAnimationFrame(() => {
          const calls = performance
            .getEntriesByType('resource')
            .filter((entry) => entry.name.includes('/distribution-lines/preview'))
            .map((entry) => ({ start: entry.startTime - window.__openedAt, end: entry.responseEnd - window.__openedAt }));
          // The dashboard asks for the month's overview too; the screen's is the last one.
          const overview = performance
            .getEntriesByType('resource')
            .filter((entry) => entry.name.includes('/distribution/overview'))
            .at(-1);
          resolve({
            shown: performance.now() - window.__openedAt,
            calls,
            overviewAnswered: overview ? overview.responseEnd - window.__openedAt : null,
          });
        }),
      ),
  );
}

// The service alone, one call after another: a whole invoice on its column over the 2,000 apartments.
async function servicePreviews(url, tenant, expenses) {
  const { token } = await signIn(url);
  const { year, month } = openingMonth();
  const invoice = expenses.find((expense) => expense.mode === 'category' && expense.category_method === 'per_person');
  const body = JSON.stringify({
    category_id: invoice.category_id,
    amount: invoice.monthly_amount,
    scope_type: 'association',
    method: invoice.category_method,
    period_year: year,
    period_month: month,
    provider_invoice_id: invoice.id,
  });
  const headers = { Authorization: `Bearer ${token}`, 'X-Tenant-ID': String(tenant), 'Content-Type': 'application/json', Accept: 'application/json' };
  const took = [];
  for (let i = 0; i < 200; i++) {
    const started = performance.now();
    const response = await fetch(new URL('/api/v1/distribution-lines/preview', url), { method: 'POST', headers, body });
    await response.arrayBuffer();
    if (!response.ok) throw new Error(`the preview answered ${response.status}`);
    took.push(performance.now() - started);
  }
  return took;
}

const percentile = (values, p) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.ceil((p / 100) * sorted.length) - 1)];
};
const print = (name, values, target) =>
  console.log(
    `${name.padEnd(46)} p50 ${median(values).toFixed(1).padStart(7)} ms  p99 ${percentile(values, 99).toFixed(1).padStart(7)} ms` +
      `${target ? `  (target < ${target} ms)` : ''}  ${values.length} values`,
  );

const dir = await mkdtemp(path.join(tmpdir(), 'treplinor-bench-'));
const dbFile = path.join(dir, 'service.db');
let service = await startService(dbFile);
try {
  const tenant = Number(await sql(dbFile, "SELECT DISTINCT tenant_id FROM provider_invoices WHERE invoice_number = 'RPS 33018'"));
  const demoMonth = await monthExpenses(service.url, tenant);
  await service.stop();
  await fill(dbFile, tenant, demoMonth.length);
  service = await startService(dbFile);
  const expenses = await monthExpenses(service.url, tenant);
  const units = Number(await sql(dbFile, `SELECT COUNT(*) FROM apartments WHERE tenant_id = ${tenant} AND is_active = 1`));
  if (expenses.length !== INVOICES) throw new Error(`the month has ${expenses.length} invoices, not ${INVOICES}`);
  // One call per invoice on its column, one per line for an invoice cut into lines.
  const previewCalls = expenses.reduce((sum, expense) => sum + (expense.mode === 'lines' ? expense.lines.length : 1), 0);

  const browser = await launchChromium();
  try {
    const shown = [];
    const calls = [];
    const overview = [];
    let mostInFlight = 0;
    for (let i = 0; i < runs; i++) {
      const page = await signedInPage(browser, service.url);
      const figures = await openDistribution(page, previewCalls);
      shown.push(figures.shown);
      if (figures.overviewAnswered !== null) overview.push(figures.overviewAnswered);
      calls.push(...figures.calls.map((call) => call.end - call.start));
      for (const call of figures.calls)
        mostInFlight = Math.max(mostInFlight, figures.calls.filter((other) => other.start <= call.start && other.end > call.start).length);
      await page.context().close();
    }
    const early = [];
    for (let i = 0; i < runs; i++) {
      const page = await signedInPage(browser, service.url);
      early.push((await openDistribution(page, previewCalls, { settled: false })).shown);
      await page.context().close();
    }
    console.log(`distribution screen: ${units} apartments, ${expenses.length} invoices, ${previewCalls} preview calls per opening`);
    print('menu click → all previews shown', shown, 1500);
    print('the same, clicked as soon as the menu shows', early, 1500);
    print('menu click → month overview answered', overview);
    print('one preview call, as the browser saw it', calls);
    console.log(`preview calls in flight at once: at most ${mostInFlight}`);
    print('one preview call on the service, alone', await servicePreviews(service.url, tenant, expenses), 50);
  } finally {
    await browser.close();
  }
} finally {
  await service.stop();
  await rm(dir, { recursive: true, force: true });
}
