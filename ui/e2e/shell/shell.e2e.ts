import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { openApp } from '../harness/browser';
import { demoEmail, signIn } from '../harness/signIn';
import { useServiceAndBrowser } from '../harness/suite';

describe('the navigation shell in Chromium', () => {
  const peers = useServiceAndBrowser();

  async function signedIn(account: string, viewport?: { width: number; height: number }): Promise<Page> {
    const page = await openApp(peers.chromium.browser, peers.service.url, '/login', viewport);
    await signIn(page, await demoEmail(account));
    await page.locator('.shell-header').waitFor();
    return page;
  }

  it('Ctrl+K finds "Generează lista de plată" by typing "lista", and Escape gives the focus back', async () => {
    const page = await signedIn('demo.admin');
    const opener = page.getByRole('button', { name: 'Caută funcții…' });
    await opener.focus();
    await page.keyboard.press('Control+K');
    const palette = page.getByRole('dialog', { name: 'Caută o funcție din meniu' });
    await palette.waitFor();
    expect(await palette.getByRole('group', { name: 'Sugestii' }).count()).toBe(1);

    await page.keyboard.type('lista');
    await palette.getByRole('option', { name: /Generează lista de plată/ }).waitFor();
    expect(await palette.getByRole('option', { name: /Liste de plată/ }).count()).toBe(1);
    expect(await palette.innerText()).toMatch(/\d+ rezultate/);

    await page.keyboard.type('zzz');
    await palette.getByText('Niciun rezultat pentru „listazzz”').waitFor();

    await page.keyboard.press('Escape');
    await palette.waitFor({ state: 'detached' });
    expect(await opener.evaluate((element) => element === document.activeElement)).toBe(true);
    await page.context().close();
  });

  it('a narrow window shows the top bar, the bottom tabs and the drawer instead of the side menu', async () => {
    const page = await signedIn('demo.admin', { width: 600, height: 800 });
    const tabs = page.getByRole('navigation', { name: 'Destinații principale' });
    await tabs.waitFor();
    // Only the bottom tabs whose screens exist are links; the others wait in the drawer behind "Mai mult".
    expect(await tabs.getByRole('link').allInnerTexts()).toEqual(['Acasă', 'Facturi', 'Încasează']);
    expect(await page.locator('.shell-sidebar').count()).toBe(0);

    await tabs.getByRole('button', { name: 'Mai mult' }).click();
    const drawer = page.getByRole('dialog', { name: 'Meniu principal' });
    await drawer.getByRole('navigation', { name: 'Meniu' }).waitFor();
    await page.keyboard.press('Escape');
    await drawer.waitFor({ state: 'detached' });

    await page.getByRole('button', { name: 'Deschide meniul' }).click();
    await drawer.getByRole('button', { name: 'Închide meniul' }).click();
    await drawer.waitFor({ state: 'detached' });

    await page.getByRole('button', { name: 'Deschide meniul' }).click();
    await page.setViewportSize({ width: 1200, height: 800 });
    await drawer.waitFor({ state: 'detached' });
    await page.locator('.shell-sidebar').waitFor();
    await page.context().close();
  });

  it('the header names the association with its demo badge, and the side menu collapses to icons', async () => {
    const page = await signedIn('demo.admin');
    const header = page.locator('.shell-header');
    await header.getByText('Acasă').waitFor();
    expect(await header.innerText()).toMatch(/Bloc (C3|M5) Demo[\s\S]*demo/);

    await page.getByRole('button', { name: 'Restrânge meniul' }).click();
    await page.locator('.shell-sidebar.is-collapsed').waitFor();
    expect(await page.locator('.shell-group__title').count()).toBe(0);
    expect((await page.locator('.shell-sidebar').boundingBox())?.width).toBe(68);
    await page.context().close();
  });

  it('Ctrl+Shift+D switches the theme and the choice is kept', async () => {
    const page = await signedIn('demo.admin');
    const theme = () => page.evaluate(() => document.documentElement.dataset.theme);
    const before = await theme();
    await page.keyboard.press('Control+Shift+D');
    await expect.poll(theme).not.toBe(before);
    await page.reload();
    await page.waitForFunction(() => document.documentElement.dataset.mounted === '1');
    expect(await theme()).not.toBe(before);
    await page.context().close();
  });

  it('measures the time from navigation to the drawn shell', async () => {
    const page = await signedIn('demo.admin');
    const started = Date.now();
    await page.goto(new URL('/dashboard', peers.service.url).toString());
    await page.locator('.shell-sidebar .shell-item').first().waitFor();
    const shellMs = await page.evaluate(() => performance.now());
    console.log(`shell drawn ${Math.round(shellMs)} ms after navigation start (${Date.now() - started} ms wall clock)`);
    await page.context().close();
  });
});
