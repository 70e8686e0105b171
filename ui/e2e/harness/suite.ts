import { afterAll, beforeAll } from 'vitest';
import { launchBrowser, type BrowserHandle } from './browser';
import { startService, type RunningService } from './service';

export interface SuitePeers {
  readonly service: RunningService;
  readonly chromium: BrowserHandle;
}

/** One local service (fresh database with demo data) and one Chromium for the test file that calls it. */
export function useServiceAndBrowser(): SuitePeers {
  let service: RunningService | undefined;
  let chromium: BrowserHandle | undefined;
  beforeAll(async () => {
    service = await startService();
    chromium = await launchBrowser();
  });
  afterAll(async () => {
    await chromium?.close();
    await service?.stop();
  });
  return {
    get service() {
      if (!service) throw new Error('the service starts in beforeAll');
      return service;
    },
    get chromium() {
      if (!chromium) throw new Error('the browser starts in beforeAll');
      return chromium;
    },
  };
}
