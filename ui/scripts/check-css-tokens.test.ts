// @vitest-environment node
import { mkdir, mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { afterAll, describe, expect, it } from 'vitest';
import { undefinedTokens } from './check-css-tokens.mjs';

const dirs: string[] = [];
afterAll(() => Promise.all(dirs.map((dir) => rm(dir, { recursive: true, force: true }))));

async function fixture(files: Record<string, string>): Promise<string> {
  const dir = await mkdtemp(path.join(tmpdir(), 'css-tokens-'));
  dirs.push(dir);
  for (const [name, text] of Object.entries(files)) {
    await mkdir(path.dirname(path.join(dir, name)), { recursive: true });
    await writeFile(path.join(dir, name), text);
  }
  return dir;
}

describe('the token check', () => {
  it('reports each use of a token nothing defines, fallback or not, with its place', async () => {
    const dir = await fixture({
      'kit/styles.css': ':root { --brand: #f5821f; }\n[data-theme="dark"] { --surface:#111 }',
      'screens/a.css': '.a { color: var(--brand); }\n.b { color: var(--text-muted, inherit); background: var( --surface); }',
      'screens/A.tsx': "const s = { color: 'var(--nowhere)' };",
      'node_modules/x/x.css': '.x { color: var(--outside); }',
    });
    expect(await undefinedTokens(dir)).toEqual([
      { token: '--nowhere', where: path.join('screens', 'A.tsx') + ':1' },
      { token: '--text-muted', where: path.join('screens', 'a.css') + ':2' },
    ]);
  });

  it('counts tokens set from code as defined', async () => {
    const dir = await fixture({
      'core/prefs.ts': "root.style.setProperty('--text-scale', '1');",
      'kit/Bar.tsx': "<div style={{ '--bar-width': '40%' } as CSSProperties} />",
      'kit/bar.css': '.bar { width: var(--bar-width); font-size: calc(14px * var(--text-scale)); }',
    });
    expect(await undefinedTokens(dir)).toEqual([]);
  });
});
