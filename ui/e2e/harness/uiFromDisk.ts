import { existsSync, statSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import type { BrowserContext } from 'playwright-core';

const distDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../dist');

/**
 * Answers every page request except the API from ui/dist, as the desktop program does from its asset table,
 * so that the UI still loads while the service is stopped.
 */
export async function serveUiFromDisk(context: BrowserContext, origin: string): Promise<void> {
  await context.route(
    (url) => url.origin === origin && !url.pathname.startsWith('/api/'),
    async (route) => {
      const { pathname } = new URL(route.request().url());
      const file = path.join(distDir, path.normalize(decodeURIComponent(pathname)));
      const inside = file.startsWith(distDir + path.sep);
      const found = inside && existsSync(file) && statSync(file).isFile();
      await route.fulfill({ path: found ? file : path.join(distDir, 'index.html') });
    },
  );
}
