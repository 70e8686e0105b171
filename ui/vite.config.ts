import path from 'node:path';
import { defineConfig, searchForWorkspaceRoot } from 'vite';
import react from '@vitejs/plugin-react';

// The dev server proxies the API (and the service's web sign-in stand-in) to the local service, so the page can use
// its own origin as the API base.
const servicePort = process.env.TREPLINOR_SERVICE_PORT ?? '8787';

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
    include: ['**/*.test.{ts,tsx}'],
    exclude: ['node_modules/**', 'dist/**', 'e2e/**'],
  },
});
