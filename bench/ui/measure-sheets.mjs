// Figures of the spreadsheet reader in Chromium: an xlsx of 20,000 rows × 10 columns and a CSV of 50,000 lines
// read in the worker (targets: 2 s and 1 s), with the window's thread never blocked over 50 ms meanwhile.
// Usage: node bench/ui/measure-sheets.mjs [runs]
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { launchChromium, printFigure, requireFromUi, uiDir } from './benchChromium.mjs';

const runs = Number(process.argv[2] ?? 5);
const { build, preview } = await import(requireFromUi.resolve('vite'));
const XLSX = requireFromUi('@e965/xlsx');

function workbook() {
  const rows = [['Apartament', 'Bloc', 'Scara', 'Contor', 'Serie', 'Index vechi', 'Index nou', 'Data', 'Persoane', 'Nume']];
  for (let i = 0; i < 20_000; i += 1)
    rows.push([String(i + 1), 'Bloc A', '1', 'Apă rece', `SN${i}`, i * 1.5, i * 1.5 + 3.25, new Date(Date.UTC(2026, 0, 1 + (i % 28))), i % 6, `Popescu Ion ${i}`]);
  const book = XLSX.utils.book_new();
  XLSX.utils.book_append_sheet(book, XLSX.utils.aoa_to_sheet(rows, { cellDates: true }), 'Citiri');
  return XLSX.write(book, { type: 'buffer', bookType: 'xlsx' });
}

function csv() {
  const lines = ['Apartament;Bloc;Scara;Contor;Index;Nume'];
  for (let i = 0; i < 49_999; i += 1) lines.push(`${i + 1};A;1;Apă rece;${i},375;"Pop; Ion ${i}"`);
  return `${lines.join('\r\n')}\r\n`;
}

const outDir = await mkdtemp(path.join(tmpdir(), 'treplinor-sheets-bench-'));
const root = path.join(import.meta.dirname, 'sheets');
process.env.NODE_ENV = 'production';
await build({
  root,
  configFile: false,
  logLevel: 'warn',
  base: '/',
  build: { outDir, emptyOutDir: true, target: 'es2022', rollupOptions: { input: path.join(root, 'sheets.html') } },
  resolve: { dedupe: ['@e965/xlsx'] },
  server: { fs: { allow: [uiDir, root] } },
});
await writeFile(path.join(outDir, 'citiri.xlsx'), workbook());
await writeFile(path.join(outDir, 'citiri.csv'), csv());
const server = await preview({ root, configFile: false, logLevel: 'warn', build: { outDir }, preview: { host: '127.0.0.1', port: 0 } });
const { port } = server.httpServer.address();
const browser = await launchChromium();
try {
  const page = await browser.newPage();
  await page.goto(`http://127.0.0.1:${port}/sheets.html`);
  await page.waitForFunction(() => 'measureSheet' in window);
  for (const [file, rows, target] of [
    ['citiri.xlsx', 20_001, 2000],
    ['citiri.csv', 50_000, 1000],
  ]) {
    const reads = [];
    const tasks = [];
    const gaps = [];
    for (let run = 0; run < runs; run += 1) {
      const figure = await page.evaluate(([url, name]) => window.measureSheet(url, name), [`/${file}`, file]);
      if (figure.rows < rows) throw new Error(`${file}: ${figure.rows} rows read, ${rows} expected`);
      reads.push(figure.readMs);
      tasks.push(figure.longestTaskMs);
      gaps.push(figure.longestGapMs);
    }
    printFigure(`read ${file} in the worker`, reads, target);
    printFigure(`longest task of the window (${file})`, tasks, 50);
    printFigure(`longest timer gap of the window (${file})`, gaps, 50);
  }
} finally {
  await browser.close();
  server.httpServer.close();
  await rm(outDir, { recursive: true, force: true });
}
