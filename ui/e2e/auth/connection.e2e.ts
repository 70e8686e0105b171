import { describe, expect, it } from 'vitest';
import { openApp } from '../harness/browser';
import { useServiceAndBrowser } from '../harness/suite';
import { demoEmail, signIn } from '../harness/signIn';
import { serveUiFromDisk } from '../harness/uiFromDisk';

describe('start-up while the service is down', () => {
  const peers = useServiceAndBrowser();

  it('shows the connection screen, keeps the session, and recovers with "Reîncearcă" once the service is back', async () => {
    const page = await openApp(peers.chromium.browser, peers.service.url, '/login');
    await serveUiFromDisk(page.context(), peers.service.url);
    await signIn(page, await demoEmail('demo.admin'));

    await peers.service.pause();
    await page.reload();
    await page.getByRole('heading', { name: 'Nu ne putem conecta la server' }).waitFor();
    await page.getByText('Sesiunea ta este păstrată; reîncearcă imediat ce conexiunea revine.').waitFor();
    expect(await page.evaluate(() => localStorage.getItem('treplinor.token'))).not.toBeNull();

    // A retry while the service is still down keeps the screen.
    await page.getByRole('button', { name: 'Reîncearcă' }).click();
    await page.getByRole('button', { name: 'Reîncearcă' }).waitFor();
    expect(await page.getByRole('heading', { name: 'Nu ne putem conecta la server' }).count()).toBe(1);

    await peers.service.resume();
    await page.getByRole('button', { name: 'Reîncearcă' }).click();
    await page.locator('.shell-header__title').getByText('Acasă', { exact: true }).waitFor();
    expect(new URL(page.url()).pathname).toBe('/dashboard');
  });

  it('"Deconectează-mă" on the connection screen ends the session and shows the login page', async () => {
    const page = await openApp(peers.chromium.browser, peers.service.url, '/login');
    await serveUiFromDisk(page.context(), peers.service.url);
    await signIn(page, await demoEmail('demo.secretar'));
    await peers.service.pause();
    try {
      await page.reload();
      await page.getByRole('button', { name: 'Deconectează-mă' }).click();
      await page.waitForURL('**/login');
      expect(await page.evaluate(() => localStorage.getItem('treplinor.token'))).toBeNull();
    } finally {
      await peers.service.resume();
    }
  });
});
