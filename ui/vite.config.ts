import { defineConfig } from 'vite';
import react from '@vitejs/plugin-react';

// The dev server proxies the API (and the service's web sign-in stand-in) to the local service, so the page can use
// its own origin as the API base.
const servicePort = process.env.TREPLINOR_SERVICE_PORT ?? '8787';

export default defineConfig({
  plugins: [react()],
  base: '/',
  server: {
    port: 1420,
    strictPort: true,
    proxy: { '/api': `http://127.0.0.1:${servicePort}`, '/desktop': `http://127.0.0.1:${servicePort}` },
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
