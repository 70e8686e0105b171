// The file hand-off in a plain browser (no desktop host): the UI's own module, served by the Vite dev server
// next to the local service, saves through a download and answers "downloaded".
import { createServer as createNetServer } from 'node:net';
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { createServer, type ViteDevServer } from 'vite';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { launchBrowser, openApp, type BrowserHandle } from './harness/browser';
import { startService, type RunningService } from './harness/service';

const uiDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');

function freePort(): Promise<number> {
  return new Promise((resolve, reject) => {
    const server = createNetServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const address = server.address();
      const port = typeof address === 'object' && address ? address.port : 0;
      server.close(() => resolve(port));
    });
  });
}

describe('handOffPdf without a host', () => {
  let service: RunningService;
  let vite: ViteDevServer;
  let viteUrl: string;
  let chromium: BrowserHandle;

  beforeAll(async () => {
    service = await startService({ demo: false });
    const port = await freePort();
    vite = await createServer({
      root: uiDir,
      configFile: path.join(uiDir, 'vite.config.ts'),
      logLevel: 'silent',
      server: { port, strictPort: true, host: '127.0.0.1', proxy: { '/api': service.url } },
    });
    await vite.listen();
    viteUrl = `http://127.0.0.1:${port}`;
    chromium = await launchBrowser();
  });
  afterAll(async () => {
    await chromium?.close();
    await vite?.close();
    await service?.stop();
  });

  it('downloads the bytes under the given name and answers "downloaded"', async () => {
    const page = await openApp(chromium.browser, viteUrl, '/login');
    expect(await page.evaluate(() => '__TREPLINOR_HOST__' in window)).toBe(false);

    const download = page.waitForEvent('download');
    // Passed as text: the test runner would rewrite an import() inside a function.
    const result = await page.evaluate(`(async () => {
      const { handOffPdf } = await import('/core/handOffPdf.ts');
      const bytes = new Uint8Array(256);
      for (let i = 0; i < bytes.length; i++) bytes[i] = i;
      return handOffPdf(bytes, 'Listă de plată martie.pdf');
    })()`);
    expect(result).toBe('downloaded');

    const file = await download;
    expect(file.suggestedFilename()).toBe('Listă de plată martie.pdf');
    const saved = await readFile(await file.path());
    expect([...saved]).toEqual(Array.from({ length: 256 }, (_, i) => i));
    // The hidden link is gone again.
    expect(await page.locator('a[download]').count()).toBe(0);
  });
});
