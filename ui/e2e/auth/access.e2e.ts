import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { openApp } from '../harness/browser';
import { demoSettings } from '../harness/service';
import { demoEmail, signIn } from '../harness/signIn';
import { useServiceAndBrowser } from '../harness/suite';

describe('privacy consent, roles and associations', () => {
  const peers = useServiceAndBrowser();

  const menu = (page: Page) => page.getByRole('navigation', { name: 'Meniu' });
  const entry = (page: Page, label: string) => menu(page).locator('.shell-item__label').getByText(label, { exact: true });

  it('a user who has not accepted the policies gets the consent page on every application route until accepting', async () => {
    const email = await demoEmail('demo.vicepresedinte');
    await peers.service.sql(`UPDATE users SET privacy_accepted = 0 WHERE email = '${email}'`);
    const page = await openApp(peers.chromium.browser, peers.service.url, '/login');
    await page.getByLabel('Email').fill(email);
    await page.getByLabel('Parolă', { exact: true }).fill((await demoSettings()).password);
    await page.getByRole('button', { name: 'Autentificare', exact: true }).click();
    await page.waitForURL('**/privacy-consent');

    for (const route of ['/dashboard', '/bills', '/admin/apartments']) {
      await page.goto(new URL(route, peers.service.url).toString());
      await page.waitForURL('**/privacy-consent');
      await page.getByRole('heading', { name: 'Politica de confidențialitate' }).waitFor();
    }

    await page.getByRole('button', { name: 'Accept politicile' }).click();
    await page.waitForURL('**/dashboard');
    await page.reload();
    await page.locator('.shell-header__title').getByText('Acasă', { exact: true }).waitFor();
    expect(new URL(page.url()).pathname).toBe('/dashboard');
  });

  it('a resident sees no administration entries and gets the no-access page on an administration route', async () => {
    const page = await openApp(peers.chromium.browser, peers.service.url, '/login');
    await signIn(page, await demoEmail('demo.locatar'));
    await entry(page, 'Facturi').waitFor();
    expect(await menu(page).getByRole('heading', { name: 'Administrare' }).count()).toBe(0);
    expect(await entry(page, 'Apartamente').count()).toBe(0);

    await page.goto(new URL('/admin/generate-bills', peers.service.url).toString());
    await page.getByText('Nu ai acces la această pagină').waitFor();
    await page.getByRole('button', { name: 'Înapoi la Acasă' }).click();
    await page.waitForURL('**/dashboard');
    await page.locator('.shell-header__title').getByText('Acasă', { exact: true }).waitFor();
  });

  it('a resident with two apartments switches between them and the page is built anew', async () => {
    const page = await openApp(peers.chromium.browser, peers.service.url, '/login');
    await signIn(page, await demoEmail('demo.locatar'));
    const switcher = page.getByRole('button', { name: /^Ap\. .*\(2\)$/ });
    await switcher.waitFor();
    const before = await switcher.innerText();
    await page.locator('.page').evaluate((element) => element.setAttribute('data-before-switch', ''));

    await switcher.click();
    await page.getByRole('option', { selected: false }).first().click();
    await expect.poll(() => switcher.innerText()).not.toBe(before);
    await page.locator('.page').waitFor();
    expect(await page.locator('.page[data-before-switch]').count()).toBe(0);
  });

  it('switching the association rebuilds the page and reloads the permissions', async () => {
    const page = await openApp(peers.chromium.browser, peers.service.url, '/login');
    await signIn(page, await demoEmail('demo.admin'));
    // The second demo association has e-Factura turned off.
    await entry(page, 'Chitanțe').waitFor();
    await expect.poll(() => entry(page, 'e-Factura ANAF').count()).toBe(0);
    await page.goto(new URL('/dashboard?year=2024&month=3', peers.service.url).toString());
    await page.locator('.shell-header').getByText('Martie 2024').waitFor();
    await page.locator('.page').evaluate((element) => element.setAttribute('data-before-switch', ''));

    const permissionTenants: string[] = [];
    page.on('request', (request) => {
      if (request.url().endsWith('/api/v1/me/permissions')) permissionTenants.push(request.headers()['x-tenant-id'] ?? '');
    });
    await page.getByRole('button', { name: /Bloc C3 Demo/ }).click();
    await page.getByPlaceholder('Caută asociația…').fill('m5');
    await page.getByPlaceholder('Caută asociația…').press('Enter');

    await page.getByRole('button', { name: /Bloc M5 Demo/ }).waitFor();
    await entry(page, 'e-Factura ANAF').waitFor();
    expect(permissionTenants.length).toBeGreaterThan(0);
    expect(new Set(permissionTenants).size).toBe(1);
    expect(await page.evaluate(() => localStorage.getItem('treplinor.tenantId'))).toBe(permissionTenants[0]);
    expect(new URL(page.url()).pathname + new URL(page.url()).search).toBe('/dashboard?year=2024&month=3');
    expect(await page.locator('.page').count()).toBe(1);
    expect(await page.locator('.page[data-before-switch]').count()).toBe(0);
  });
});
