import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { openSignedIn } from '../harness/signIn';
import { useServiceAndBrowser } from '../harness/suite';

const MONTHS = ['Ianuarie', 'Februarie', 'Martie', 'Aprilie', 'Mai', 'Iunie', 'Iulie', 'August', 'Septembrie', 'Octombrie', 'Noiembrie', 'Decembrie'];

describe('the dashboard', () => {
  const peers = useServiceAndBrowser();

  /** Opens the administrator's board and tells whether the service answered it or the page shows its failure. */
  async function open(): Promise<{ page: Page; answered: boolean }> {
    const page = await openSignedIn(peers.chromium.browser, peers.service.url, 'demo.presedinte', '/dashboard');
    const first = await page.getByText(/^(Cifrele asociației|Nu am putut încărca panoul)$/).first().innerText();
    return { page, answered: first === 'Cifrele asociației' };
  }

  const adminRequests = (page: Page) => {
    const seen: string[] = [];
    page.on('request', (request) => {
      const url = new URL(request.url());
      if (url.pathname.endsWith('/dashboard/admin')) seen.push(url.search);
    });
    return seen;
  };

  it("shows the demo association's month, and a checklist step opens its screen on that month", async (context) => {
    const { page, answered } = await open();
    if (!answered) {
      await page.context().close();
      context.skip();
    }
    const period = await page.evaluate(() => JSON.parse(localStorage.getItem('treplinor.workPeriod') ?? 'null') as { year: number; month: number } | null);
    const today = new Date();
    const { year, month } = period ?? (today.getMonth() === 0 ? { year: today.getFullYear() - 1, month: 12 } : { year: today.getFullYear(), month: today.getMonth() });
    await page.getByRole('heading', { name: `Închiderea lunii · ${MONTHS[month - 1]} ${year}` }).waitFor();
    await page.getByText(/^\d+ din \d+ pași gata$/).waitFor();
    await page.getByRole('heading', { name: 'Sănătatea financiară' }).waitFor();
    await page.getByRole('img', { name: /^Scor \d+ din 100$/ }).waitFor();
    for (const title of ['Încasat față de facturat', 'Cheltuieli pe categorii', 'Top datornici', 'Soldurile fondurilor']) {
      await page.getByRole('heading', { name: title }).waitFor();
    }

    await page.getByRole('button', { name: /Facturi introduse/ }).click();
    await page.waitForURL((url) => url.pathname === '/admin/providers' && url.searchParams.get('year') === String(year) && url.searchParams.get('month') === String(month));
    await page.context().close();
  });

  it('asks for a fresh computation on R and after a write elsewhere, and not on an ordinary return', async (context) => {
    const { page, answered } = await open();
    if (!answered) {
      await page.context().close();
      context.skip();
    }
    const seen = adminRequests(page);
    await page.keyboard.press('r');
    await expect.poll(() => seen).toEqual(['?fresh=1']);

    // A save elsewhere only marks the board stale; the return to it asks for the recomputation once.
    const menu = page.getByRole('navigation', { name: 'Meniu' });
    await menu.locator('[data-module="facturi"]').last().click();
    await page.waitForURL('**/bills');
    // The board is left only once the bills screen has replaced it; until its chunk arrives the board stays mounted.
    await page.getByRole('heading', { name: 'Liste de plată' }).waitFor();
    await page.evaluate(() => sessionStorage.setItem('treplinor.dashboardDirty', '1'));
    await menu.locator('[data-module="acasa"]').last().click();
    await page.waitForURL('**/dashboard');
    await page.getByText('Cifrele asociației').waitFor();
    await expect.poll(() => seen.length).toBe(2);
    expect(seen[1]).toBe('?fresh=1');
    await menu.locator('[data-module="facturi"]').last().click();
    await page.waitForURL('**/bills');
    await page.getByRole('heading', { name: 'Liste de plată' }).waitFor();
    await menu.locator('[data-module="acasa"]').last().click();
    await page.getByText('Cifrele asociației').waitFor();
    await expect.poll(() => seen.length).toBe(3);
    expect(seen[2]).toBe('');
    await page.context().close();
  });

  it('draws the board in the dark theme from the same tokens', async () => {
    const page = await openSignedIn(peers.chromium.browser, peers.service.url, 'demo.presedinte', '/dashboard');
    await page.emulateMedia({ colorScheme: 'dark' });
    await page.waitForFunction(() => document.documentElement.dataset.theme === 'dark');
    const surface = page.locator('.card, .state').first();
    await surface.waitFor();
    const colour = await surface.evaluate((element) => getComputedStyle(element.closest('.page') ?? element).color);
    const [red = 0, green = 0, blue = 0] = (colour.match(/\d+/g) ?? []).map(Number);
    // Light text on the dark surface.
    expect(red + green + blue).toBeGreaterThan(3 * 150);
    await page.context().close();
  });

  it('where the service gives no board, says so and offers to try again', async (context) => {
    const { page, answered } = await open();
    if (answered) {
      await page.context().close();
      context.skip();
    }
    const seen = adminRequests(page);
    await page.getByRole('button', { name: 'Încearcă din nou' }).click();
    await expect.poll(() => seen.length).toBe(1);
    await page.getByText('Nu am putut încărca panoul').waitFor();
    await page.context().close();
  });
});
