import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { launchBrowser, openApp, type BrowserHandle } from '../harness/browser';
import { startService, type RunningService } from '../harness/service';
import { demoEmail, signIn } from '../harness/signIn';
import { serveUiFromDisk } from '../harness/uiFromDisk';

describe('start-up while the service is down', () => {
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

  it('shows the connection screen, keeps the session, and recovers with "Reîncearcă" once the service is back', async () => {
    const page = await openApp(chromium.browser, service.url, '/login');
    await serveUiFromDisk(page.context(), service.url);
    await signIn(page, await demoEmail('demo.admin'));

    await service.pause();
    await page.reload();
    await page.getByRole('heading', { name: 'Nu ne putem conecta la server' }).waitFor();
    await page.getByText('Sesiunea ta este păstrată; reîncearcă imediat ce conexiunea revine.').waitFor();
    expect(await page.evaluate(() => localStorage.getItem('treplinor.token'))).not.toBeNull();

    // A retry while the service is still down keeps the screen.
    await page.getByRole('button', { name: 'Reîncearcă' }).click();
    await page.getByRole('button', { name: 'Reîncearcă' }).waitFor();
    expect(await page.getByRole('heading', { name: 'Nu ne putem conecta la server' }).count()).toBe(1);

    await service.resume();
    await page.getByRole('button', { name: 'Reîncearcă' }).click();
    await page.locator('.shell-header__title').getByText('Acasă', { exact: true }).waitFor();
    expect(new URL(page.url()).pathname).toBe('/dashboard');
  });

  it('"Deconectează-mă" on the connection screen ends the session and shows the login page', async () => {
    const page = await openApp(chromium.browser, service.url, '/login');
    await serveUiFromDisk(page.context(), service.url);
    await signIn(page, await demoEmail('demo.secretar'));
    await service.pause();
    try {
      await page.reload();
      await page.getByRole('button', { name: 'Deconectează-mă' }).click();
      await page.waitForURL('**/login');
      expect(await page.evaluate(() => localStorage.getItem('treplinor.token'))).toBeNull();
    } finally {
      await service.resume();
    }
  });
});
