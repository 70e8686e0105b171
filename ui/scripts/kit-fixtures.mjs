// Builds the test-only kit fixture page and serves it on a free local port (browser tests, figures).
import path from 'node:path';
import { build, preview } from 'vite';

const configFile = path.resolve(import.meta.dirname, '..', 'vite.fixtures.config.ts');

export async function startKitFixtures() {
  // Figures are taken on this page, so it is React's production build even when the test runner set NODE_ENV.
  const nodeEnv = process.env.NODE_ENV;
  process.env.NODE_ENV = 'production';
  try {
    await build({ configFile, mode: 'production', logLevel: 'warn' });
  } finally {
    process.env.NODE_ENV = nodeEnv;
  }
  const server = await preview({ configFile, preview: { host: '127.0.0.1', port: 0, strictPort: false, open: false } });
  const address = server.httpServer.address();
  if (!address || typeof address === 'string') throw new Error('kit fixtures: no port');
  return {
    url: `http://127.0.0.1:${address.port}/kit.html`,
    close: () => server.close(),
  };
}
