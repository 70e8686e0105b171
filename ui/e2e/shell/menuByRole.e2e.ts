import type { Page } from 'playwright-core';
import { beforeAll, describe, expect, it } from 'vitest';
import { openApp } from '../harness/browser';
import { demoEmail, signIn } from '../harness/signIn';
import { useServiceAndBrowser } from '../harness/suite';

// What each demo role's menu shows in the main demo association (every feature switch on there).
const MENU_BY_ROLE: [account: string, visible: string[], hidden: string[]][] = [
  ['demo.admin', ['Apartamente', 'Liste de plată', 'Registru casă', 'Membri & roluri', 'Sănătatea asociațiilor'], []],
  ['demo.presedinte', ['Membri & roluri', 'Declarații fiscale', 'Cenzor AI'], []],
  ['demo.vicepresedinte', ['Registru casă', 'Facturi furnizori', 'Conducerea asociației'], ['Membri & roluri', 'Declarații fiscale', 'Sănătatea asociațiilor']],
  ['demo.secretar', ['Apartamente', 'Mesaje', 'Modele documente'], ['Registru casă', 'Export plăți bancă', 'Costuri AI']],
  ['demo.trezorier', ['Registru casă', 'Export plăți bancă', 'Încasează plată'], ['Membri & roluri', 'Cenzor AI', 'Declarare persoane']],
  ['demo.cenzor', ['Cenzor AI', 'Perioade contabile', 'Registru casă'], ['Export plăți bancă', 'Membri & roluri', 'Declarații fiscale']],
  ['demo.comitet', ['Registru casă', 'Apartamente'], ['Carte de imobil', 'Cenzor AI', 'Declarare persoane']],
  ['demo.contabil', ['Declarații fiscale', 'Export plăți bancă', 'Liste de plată'], ['Membri & roluri', 'Sănătatea asociațiilor', 'Costuri AI']],
  ['demo.locatar', ['Acasă', 'Facturi', 'Întreținerea mea'], ['Apartamente', 'Registru casă', 'Liste de plată', 'Sănătatea asociațiilor']],
  ['demo.platforma', ['Membri & roluri', 'Sănătatea asociațiilor', 'Cenzor AI', 'Export plăți bancă'], []],
];

describe('the menu each role sees', () => {
  const peers = useServiceAndBrowser();

  beforeAll(async () => {
    // The accountant's second factor is covered by the sign-in tests; here it would only add a mail round trip.
    await peers.service.sql(`UPDATE users SET two_factor_enabled = 0 WHERE email = '${await demoEmail('demo.contabil')}'`);
  });

  const entry = (page: Page, label: string) =>
    page.getByRole('navigation', { name: 'Meniu' }).locator('.shell-item__label').getByText(label, { exact: true });

  it.each(MENU_BY_ROLE)('%s', async (account, visible, hidden) => {
    const page = await openApp(peers.chromium.browser, peers.service.url, '/login');
    await signIn(page, await demoEmail(account));
    await entry(page, 'Acasă').first().waitFor();
    // The menu fills in once the role's permission snapshot has arrived, which can follow the first entries.
    for (const label of visible) await expect.poll(() => entry(page, label).count(), { message: label, timeout: 10_000 }).toBeGreaterThan(0);
    for (const label of hidden) expect(await entry(page, label).count(), label).toBe(0);
    await page.context().close();
  });

  it('entries whose screens are not built are drawn disabled and lead nowhere', async () => {
    const page = await openApp(peers.chromium.browser, peers.service.url, '/login');
    await signIn(page, await demoEmail('demo.admin'));
    const item = page.getByRole('navigation', { name: 'Meniu' }).locator('[data-module="urgente"]');
    expect(await item.isDisabled()).toBe(true);
    expect(await item.innerText()).toContain('curând');
    // Typed by hand, such an address lands on the dashboard inside the shell.
    await page.goto(new URL('/emergency-contacts', peers.service.url).toString());
    await page.waitForURL('**/dashboard');
    await page.locator('.shell-header').getByText('Acasă').waitFor();
    await page.context().close();
  });
});
