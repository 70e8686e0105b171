import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { openSignedIn } from '../harness/signIn';
import { useServiceAndBrowser } from '../harness/suite';

describe('the income screen', () => {
  const peers = useServiceAndBrowser();

  const grid = (page: Page) => page.getByRole('grid', { name: 'Venituri' });
  const card = (page: Page, label: string) => page.locator('.stat').filter({ hasText: label }).first();
  const form = (page: Page) => page.getByRole('dialog', { name: /^(Adaugă venit|Editează venitul din)/ });

  it('adds, edits and deletes an income, with its card figures', async () => {
    const page = await openSignedIn(peers.chromium.browser, peers.service.url, 'demo.presedinte', '/finance/income');
    await card(page, 'Înregistrări').locator('.stat__value').waitFor();

    await page.keyboard.press('n');
    await form(page).getByRole('button', { name: 'Salvează' }).click();
    await form(page).getByText('Completează descrierea venitului.').waitFor();
    await form(page).getByLabel('Descriere').fill('Chirie spațiu boxă');
    await form(page).getByLabel('Suma').fill('1.250,50');
    await form(page).getByLabel('Categorie').selectOption('chirii_spatii_comune');
    await form(page).getByLabel('Sursă').fill('Ștefan Impex SRL');
    await form(page).getByText('Venit recurent (se repetă lunar)').click();
    await form(page).getByRole('button', { name: 'Salvează' }).click();
    await page.getByText('Venitul a fost adăugat.').waitFor();

    const row = grid(page).locator('[role="row"]', { hasText: 'Chirie spațiu boxă' });
    await row.getByText('Recurent').waitFor();
    await card(page, 'Total venituri').getByText('1.250,50 lei').waitFor();
    await card(page, 'Înregistrări').getByText('1 recurente').waitFor();
    expect((await peers.service.sql("SELECT amount, is_recurring, period_month > 0 FROM income_records WHERE description = 'Chirie spațiu boxă'")).trim()).toBe('125050|1|1');

    await page.getByPlaceholder('Descriere, sursă, document…').fill('stefan');
    await row.waitFor();
    await page.getByPlaceholder('Descriere, sursă, document…').fill('nimic asemănător');
    await page.getByText('Niciun venit nu se potrivește căutării').waitFor();
    await page.getByPlaceholder('Descriere, sursă, document…').fill('');

    await row.getByRole('button', { name: 'Editează' }).click();
    await form(page).getByLabel('Suma').fill('1.300,00');
    await form(page).getByRole('button', { name: 'Salvează' }).click();
    await page.getByText('Venitul a fost actualizat.').waitFor();
    await card(page, 'Total venituri').getByText('1.300,00 lei').waitFor();

    await row.getByRole('button', { name: 'Șterge' }).click();
    await page.getByText('„Chirie spațiu boxă” — 1.300,00 lei — va dispărea din evidență. Acțiunea nu poate fi anulată.').waitFor();
    await page.getByRole('button', { name: 'Șterge venitul' }).click();
    await page.getByText('Venitul a fost șters.').waitFor();
    expect((await peers.service.sql("SELECT COUNT(*) FROM income_records WHERE description = 'Chirie spațiu boxă'")).trim()).toBe('0');
    await page.context().close();
  });
});
