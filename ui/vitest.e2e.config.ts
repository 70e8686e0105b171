import { defineConfig } from 'vitest/config';

// Browser end-to-end tests: real Chromium against the real local service; one service per spec file.
export default defineConfig({
  test: {
    environment: 'node',
    include: ['e2e/**/*.e2e.ts'],
    testTimeout: 60_000,
    hookTimeout: 60_000,
    fileParallelism: false,
  },
});
