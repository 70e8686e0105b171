import { describe, expect, it } from 'vitest';
import { openApp } from './harness/browser';
import { useServiceAndBrowser } from './harness/suite';

describe('the UI served by the local service', () => {
  const peers = useServiceAndBrowser();

  it('mounts on a client-side route and removes the splash', async () => {
    const page = await openApp(peers.chromium.browser, peers.service.url, '/dashboard');
    await expect.poll(() => page.locator('#splash').count()).toBe(0);
    expect(await page.evaluate(() => document.documentElement.lang)).toBe('ro');
  });

  it('reaches the API on its own origin', async () => {
    const page = await openApp(peers.chromium.browser, peers.service.url);
    const status = await page.evaluate(async () => (await fetch('/api/v1/me')).status);
    expect(status).toBe(401);
  });
});
