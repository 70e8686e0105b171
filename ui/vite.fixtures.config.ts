import path from 'node:path';
import { defineConfig } from 'vite';
import react from '@vitejs/plugin-react';

// Test-only build of the kit and payment-list fixture pages (browser tests and figures). Its output never ships with the app.
const root = path.resolve(import.meta.dirname, 'e2e/fixtures');

export default defineConfig({
  root,
  plugins: [react()],
  base: '/',
  logLevel: 'warn',
  build: {
    outDir: path.resolve(import.meta.dirname, 'node_modules/.kit-fixtures'),
    emptyOutDir: true,
    target: 'es2022',
    assetsInlineLimit: 0,
    chunkSizeWarningLimit: 2000,
    rollupOptions: { input: [path.join(root, 'kit.html'), path.join(root, 'pdf.html')] },
  },
});
