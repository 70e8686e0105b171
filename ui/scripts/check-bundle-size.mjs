// Fails the build when the main chunk (the module the entry document loads) grows past its gzip budget.
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { gzipSync } from 'node:zlib';

const BUDGET_KB = 150;
const dist = path.resolve(import.meta.dirname, '..', 'dist');

const html = readFileSync(path.join(dist, 'index.html'), 'utf8');
const entry = /<script[^>]*type="module"[^>]*src="\/([^"]+\.js)"/.exec(html);
if (!entry) {
  console.error('check-bundle-size: no module script found in dist/index.html');
  process.exit(1);
}

const bytes = readFileSync(path.join(dist, entry[1]));
const gzipKb = gzipSync(bytes, { level: 9 }).length / 1024;
const line = `main chunk ${entry[1]}: ${(bytes.length / 1024).toFixed(1)} KB, gzip ${gzipKb.toFixed(1)} KB (budget ${BUDGET_KB} KB)`;
if (gzipKb > BUDGET_KB) {
  console.error(`${line} — over budget`);
  process.exit(1);
}
console.log(line);
