// Fails when a `var(--name)` in the UI's styles or components names a custom property that nothing defines:
// such a token silently falls back (or draws nothing) in every theme.
import { readdir, readFile } from 'node:fs/promises';
import path from 'node:path';

const uiDir = path.resolve(import.meta.dirname, '..');
const SKIPPED = new Set(['node_modules', 'dist', 'test-results']);
const SOURCE = /\.(css|tsx?|html)$/;

async function sourceFiles(dir) {
  const files = [];
  for (const entry of await readdir(dir, { withFileTypes: true })) {
    if (SKIPPED.has(entry.name)) continue;
    const full = path.join(dir, entry.name);
    if (entry.isDirectory()) files.push(...(await sourceFiles(full)));
    else if (SOURCE.test(entry.name) && !/\.(test|e2e)\.tsx?$/.test(entry.name)) files.push(full);
  }
  return files;
}

// A definition: `--name:` in a rule or inline style, `'--name':` as a React style key, or `setProperty('--name'`.
const DEFINED = [/(?:^|[\s{;'"])(--[\w-]+)\s*['"]?\s*:/g, /setProperty\(\s*['"](--[\w-]+)['"]/g];
const USED = /var\(\s*(--[\w-]+)/g;

export async function undefinedTokens(dir = uiDir) {
  const defined = new Set();
  const uses = [];
  for (const file of await sourceFiles(dir)) {
    const text = await readFile(file, 'utf8');
    for (const pattern of DEFINED) for (const match of text.matchAll(pattern)) defined.add(match[1]);
    for (const match of text.matchAll(USED)) {
      const line = text.slice(0, match.index).split('\n').length;
      uses.push({ token: match[1], where: `${path.relative(dir, file)}:${line}` });
    }
  }
  return uses.filter((use) => !defined.has(use.token));
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const missing = await undefinedTokens();
  for (const use of missing) console.error(`${use.where}: ${use.token} is used but never defined`);
  if (missing.length > 0) process.exit(1);
}
