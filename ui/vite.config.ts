import path from 'node:path';
import { defineConfig, searchForWorkspaceRoot } from 'vite';
import react from '@vitejs/plugin-react';

// The UI calls the service at the build setting VITE_SERVICE_URL (default the local service on port 8787, or on
// TREPLINOR_SERVICE_PORT). The dev server also proxies the API and the web sign-in stand-in to it.
const servicePort = process.env.TREPLINOR_SERVICE_PORT ?? '8787';
process.env.VITE_SERVICE_URL ??= `http://127.0.0.1:${servicePort}`;

// The module table lives beside ui/ because the service builds from it too.
const sharedModuleTable = path.resolve(import.meta.dirname, '../modules');

export default defineConfig({
  plugins: [react()],
  base: '/',
  server: {
    port: 1420,
    strictPort: true,
    proxy: { '/api': `http://127.0.0.1:${servicePort}`, '/desktop': `http://127.0.0.1:${servicePort}` },
    fs: { allow: [searchForWorkspaceRoot(process.cwd()), sharedModuleTable] },
  },
  build: {
    outDir: 'dist',
    emptyOutDir: true,
    target: 'es2022',
    assetsInlineLimit: 0,
  },
  test: {
    environment: 'jsdom',
    setupFiles: ['./vitest.setup.ts'],
    // jsdom suites on a two-core machine running a build can take longer than the 5 s default.
    testTimeout: 15_000,
    include: ['**/*.test.{ts,tsx}'],
    exclude: ['node_modules/**', 'dist/**', 'e2e/**'],
  },
});
