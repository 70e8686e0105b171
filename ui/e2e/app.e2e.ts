import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { launchBrowser, openApp, type BrowserHandle } from './harness/browser';
import { startService, type RunningService } from './harness/service';

describe('the UI served by the local service', () => {
  let service: RunningService;
  let chromium: BrowserHandle;

  beforeAll(async () => {
    service = await startService();
    chromium = await launchBrowser();
  });
  afterAll(async () => {
    await chromium?.close();
    await service?.stop();
  });

  it('mounts on a client-side route and removes the splash', async () => {
    const page = await openApp(chromium.browser, service.url, '/dashboard');
    await expect.poll(() => page.locator('#splash').count()).toBe(0);
    expect(await page.evaluate(() => document.documentElement.lang)).toBe('ro');
  });

  it('reaches the API on its own origin', async () => {
    const page = await openApp(chromium.browser, service.url);
    const status = await page.evaluate(async () => (await fetch('/api/v1/me')).status);
    expect(status).toBe(401);
  });
});
