import { mkdir } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { openApp, type Viewport } from '../harness/browser';
import { findLayoutDefects } from '../harness/layoutDefects';
import { openSignedIn } from '../harness/signIn';
import { useServiceAndBrowser } from '../harness/suite';

const outputDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../test-results/screens');

interface Screen {
  name: string;
  route: string;
  /** The demo account to sign in with; none opens the page signed out. */
  account?: string;
  /** Waits until the screen shows its data, and opens what the shot is of (a sheet, a form). */
  ready: (page: Page) => Promise<void>;
}

const rowOf = (page: Page, grid: string, text: string | RegExp) =>
  page.locator(`[aria-label="${grid}"]`).first().locator('[role="row"]', { hasText: text }).first();
const unitRow = (page: Page) => page.locator('[aria-label="Apartamente"] [role="row"].table__row--body').nth(1);

// One row per built screen; a new screen adds its row here.
const screens: Screen[] = [
  { name: 'sign-in', route: '/login', ready: (page) => page.getByRole('button', { name: 'Autentificare', exact: true }).waitFor() },
  { name: 'dashboard', route: '/dashboard', account: 'demo.presedinte', ready: async (page) => { await page.getByText(/^(Soldurile fondurilor|Nu am putut încărca panoul)$/).first().waitFor(); await page.locator('[aria-busy="true"]').first().waitFor({ state: 'detached' }).catch(() => undefined); } },
  { name: 'penalties', route: '/admin/penalties', account: 'demo.presedinte', ready: (page) => page.getByText('Nu există penalizări').waitFor() },
  { name: 'penalty-settings', route: '/admin/penalties', account: 'demo.presedinte', ready: async (page) => { await page.getByRole('button', { name: 'Setări', exact: true }).click(); await page.getByRole('dialog', { name: 'Setările de penalizare ale asociației' }).getByText(/^(Penalizări automate|Nu am putut încărca setările)$/).waitFor(); } },
  { name: 'penalty-simulation', route: '/admin/penalties', account: 'demo.presedinte', ready: async (page) => { await page.getByRole('button', { name: 'Simulează și calculează' }).first().click(); await page.getByText(/^Pagina 1 din \d+ · \d+ apartamente$/).waitFor(); } },
  { name: 'apartment-payments-tab', route: '/admin/apartments', account: 'demo.presedinte', ready: async (page) => { await page.getByText('Total', { exact: true }).waitFor(); await unitRow(page).dblclick(); await page.getByRole('tab', { name: 'Plăți și fonduri' }).click(); await page.getByRole('table', { name: 'Pe luni' }).waitFor(); } },
  { name: 'apartment-ledger-tab', route: '/admin/apartments', account: 'demo.presedinte', ready: async (page) => { await page.getByText('Total', { exact: true }).waitFor(); await unitRow(page).dblclick(); await page.getByRole('tab', { name: 'Fișa de cont' }).click(); await page.getByRole('table', { name: 'Fișa de cont' }).waitFor(); } },
  {
    name: 'apartments',
    route: '/admin/apartments',
    account: 'demo.admin',
    ready: (page) => page.getByText('Total', { exact: true }).waitFor(),
  },
  {
    name: 'apartment-sheet',
    route: '/admin/apartments',
    account: 'demo.admin',
    ready: async (page) => {
      await page.getByText('Total', { exact: true }).waitFor();
      await unitRow(page).dblclick();
      await page.getByRole('dialog').first().waitFor();
    },
  },
  {
    name: 'expense-columns',
    route: '/admin/expense-columns',
    account: 'demo.admin',
    ready: (page) => page.getByText('Apă rece', { exact: true }).first().waitFor(),
  },
  {
    name: 'expense-column-form',
    route: '/admin/expense-columns',
    account: 'demo.admin',
    ready: async (page) => {
      await page.getByText('Apă rece', { exact: true }).first().waitFor();
      await rowOf(page, 'Coloane', 'Lift').dblclick();
      await page.getByRole('dialog', { name: 'Editează coloana' }).waitFor();
    },
  },
  {
    name: 'apartment-residents',
    route: '/admin/apartments',
    account: 'demo.admin',
    ready: async (page) => {
      await page.getByText('Total', { exact: true }).waitFor();
      await unitRow(page).dblclick();
      await page.getByRole('tab', { name: 'Locatari' }).click();
      await page.locator('.residents-list').waitFor();
    },
  },
  {
    name: 'apartment-owners',
    route: '/admin/apartments',
    account: 'demo.admin',
    ready: async (page) => {
      await page.getByText('Total', { exact: true }).waitFor();
      await unitRow(page).dblclick();
      await page.getByRole('tab', { name: 'Proprietari' }).click();
      await page.getByText('Chiriașii au acces limitat', { exact: false }).or(page.getByText('Niciun coproprietar sau chiriaș')).first().waitFor();
    },
  },
  {
    name: 'apartment-meters',
    route: '/admin/apartments',
    account: 'demo.presedinte',
    ready: async (page) => {
      await page.getByText('Total', { exact: true }).waitFor();
      await unitRow(page).dblclick();
      await page.getByRole('tab', { name: 'Contoare' }).click();
      await page.locator('.meters-tab__card').first().waitFor();
    },
  },
  {
    name: 'apartment-meter-replace',
    route: '/admin/apartments',
    account: 'demo.presedinte',
    ready: async (page) => {
      await page.getByText('Total', { exact: true }).waitFor();
      await unitRow(page).dblclick();
      await page.getByRole('tab', { name: 'Contoare' }).click();
      await page.locator('.meters-tab__card').first().getByRole('button', { name: 'Înlocuiește' }).click();
      await page.getByRole('dialog', { name: 'Înlocuiește contorul' }).waitFor();
    },
  },
  {
    name: 'person-declarations',
    route: '/admin/person-declaration',
    account: 'demo.admin',
    ready: (page) => page.getByText('Total', { exact: true }).waitFor(),
  },
  {
    name: 'person-import',
    route: '/admin/person-declaration',
    account: 'demo.admin',
    ready: async (page) => {
      await page.getByText('Total', { exact: true }).waitFor();
      await page.getByRole('button', { name: 'Importă persoane' }).click();
      await page.getByLabel('Fișierul cu persoane').waitFor();
    },
  },
  {
    name: 'person-import-history',
    route: '/admin/person-declaration',
    account: 'demo.admin',
    ready: async (page) => {
      await page.getByText('Total', { exact: true }).waitFor();
      await page.getByRole('button', { name: 'Importă persoane' }).click();
      await page.getByRole('button', { name: 'Istoric importuri' }).click();
      await page.getByText(/^Niciun import încă\.$/).or(page.getByRole('table', { name: 'Istoric importuri' })).waitFor();
    },
  },
  {
    name: 'person-import-review',
    route: '/admin/person-declaration',
    account: 'demo.admin',
    ready: async (page) => {
      await page.getByText('Total', { exact: true }).waitFor();
      await page.getByRole('button', { name: 'Importă persoane' }).click();
      const csv = 'Apartament;Bloc;Scara;Nr. persoane\r\nAp. 1;;;3\r\n2;;;x\r\n9999;;;2\r\n';
      await page.getByLabel('Fișierul cu persoane').setInputFiles({ name: 'persoane.csv', mimeType: 'text/csv', buffer: Buffer.from(csv) });
      await page.getByRole('radiogroup', { name: 'Filtrează după stare' }).waitFor();
    },
  },
  {
    name: 'person-import-mapping',
    route: '/admin/person-declaration',
    account: 'demo.admin',
    ready: async (page) => {
      await page.getByText('Total', { exact: true }).waitFor();
      await page.getByRole('button', { name: 'Importă persoane' }).click();
      const csv = 'Apartament;Observații\r\n1;3 persoane\r\n2;2 persoane\r\n';
      await page.getByLabel('Fișierul cu persoane').setInputFiles({ name: 'persoane.csv', mimeType: 'text/csv', buffer: Buffer.from(csv) });
      await page.getByText('Alege coloana cu apartamentul și pe cea cu numărul de persoane.').waitFor();
    },
  },
  {
    name: 'person-import-residents',
    route: '/admin/person-declaration',
    account: 'demo.admin',
    ready: async (page) => {
      await page.getByText('Total', { exact: true }).waitFor();
      await page.getByRole('button', { name: 'Importă persoane' }).click();
      await page.getByText('Importă și locatarii').click();
      const csv = 'Apartament;Bloc;Nr. persoane;Nume locatar nou;Calitate\r\n1;;2;Popescu Ion;proprietar\r\n1;;2;Popescu Ana Maria;\r\n3;;;Ionescu\r\n';
      await page.getByLabel('Fișierul cu persoane').setInputFiles({ name: 'locatari.csv', mimeType: 'text/csv', buffer: Buffer.from(csv) });
      await page.getByRole('radio', { name: /^Locatari noi \(\d+\)$/ }).click();
      await page.getByRole('table', { name: 'Locatari noi' }).waitFor();
    },
  },
  {
    name: 'person-import-ocr-source',
    route: '/admin/person-declaration',
    account: 'demo.admin',
    ready: async (page) => {
      await page.getByText('Total', { exact: true }).waitFor();
      // The local service cannot recognise scans: a recognition's answer stands in for it.
      const rows = [
        { apartment: '1', persons_count: 3, confidence: 0.97, page: 1, snippet: 'Ap 1 3 pers.', low_confidence: false },
        { apartment: '2', persons_count: 2, confidence: 0.58, page: 1, snippet: 'Ap 2 Popescu Ion 2 pers.', low_confidence: true },
      ];
      await page.route('**/person-declaration/ocr', (route) => route.fulfill({ contentType: 'application/json', body: JSON.stringify(rows) }));
      await page.getByRole('button', { name: 'Importă persoane' }).click();
      const png = Buffer.from('iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAIAAACQd1PeAAAADElEQVR4nGP4//8/AAX+Av4N70a4AAAAAElFTkSuQmCC', 'base64');
      await page.getByLabel('Fișierul cu persoane').setInputFiles({ name: 'scan.png', mimeType: 'image/png', buffer: png });
      await page.locator('tr[data-status="confirm"]').getByRole('button', { name: 'Verifică sursa' }).click();
      await page.locator('.import-wizard__source canvas').first().waitFor();
    },
  },
  {
    name: 'person-import-scan',
    route: '/admin/person-declaration',
    account: 'demo.admin',
    ready: async (page) => {
      await page.getByText('Total', { exact: true }).waitFor();
      await page.getByRole('button', { name: 'Importă persoane' }).click();
      const photo = Buffer.from('iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg==', 'base64');
      await page.getByLabel('Fișierul cu persoane').setInputFiles({ name: 'poza.png', mimeType: 'image/png', buffer: photo });
      await page.getByRole('button', { name: 'Completează manual în tabel' }).waitFor();
    },
  },
  {
    name: 'provider-invoices',
    route: '/admin/providers',
    account: 'demo.presedinte',
    ready: (page) => rowOf(page, 'Facturi', 'ANB 2417731').waitFor(),
  },
  {
    name: 'provider-invoice-form',
    route: '/admin/providers',
    account: 'demo.presedinte',
    ready: async (page) => {
      await rowOf(page, 'Facturi', 'ANB 2417731').waitFor();
      await rowOf(page, 'Facturi', 'CRV 0077').dblclick();
      await page.getByRole('dialog', { name: 'Construcții Renov SRL' }).getByRole('button', { name: 'Editează' }).click();
      const form = page.getByRole('dialog', { name: 'Editează factura' });
      await form.getByRole('button', { name: /Opțiuni de repartizare/ }).click();
      await form.getByText(/lei fiecare|între /).first().scrollIntoViewIfNeeded();
    },
  },
  {
    name: 'distribution',
    route: '/admin/distribution',
    account: 'demo.presedinte',
    ready: (page) => page.getByText('Luna se închide.').waitFor(),
  },
  {
    name: 'distribution-panel',
    route: '/admin/distribution',
    account: 'demo.presedinte',
    ready: async (page) => {
      await page.getByText('Luna se închide.').waitFor();
      await rowOf(page, 'Cheltuielile lunii', 'Apă caldă').dblclick();
      await page.getByRole('dialog').getByRole('table', { name: 'Sumele pe apartamente' }).waitFor();
    },
  },
  {
    name: 'distribution-line',
    route: '/admin/distribution',
    account: 'demo.presedinte',
    ready: async (page) => {
      await page.getByText('Luna se închide.').waitFor();
      await rowOf(page, 'Cheltuielile lunii', 'Apa Nova').dblclick();
      await page.getByRole('button', { name: 'Adaugă linie' }).click();
      await page.getByRole('dialog', { name: 'Linie nouă de repartizare' }).getByText('Nealocat').waitFor();
    },
  },
  { name: 'generate-bills', route: '/admin/generate-bills', account: 'demo.presedinte', ready: async (page) => { await page.getByRole('button', { name: 'Calculează previzualizarea' }).click(); await page.getByText(/^Repartizările cerute serverului/).waitFor(); } },
  { name: 'print-panel', route: '/admin/generate-bills', account: 'demo.presedinte', ready: async (page) => { await page.getByRole('button', { name: 'Tipărire și PDF' }).click(); const dialog = page.getByRole('dialog', { name: 'Tipărire și PDF' }); await dialog.getByText(/^Pagina 1 din \d+$/).or(dialog.getByText(/^Nu există liste de plată generate/)).waitFor({ timeout: 20_000 }); } },
  { name: 'print-panel-custom', route: '/admin/generate-bills', account: 'demo.presedinte', ready: async (page) => { await page.getByRole('button', { name: 'Tipărire și PDF' }).click(); const dialog = page.getByRole('dialog', { name: 'Tipărire și PDF' }); await dialog.getByRole('tab', { name: 'PDF personalizat' }).click(); await dialog.getByText(/^\d+ pagin(ă|i) · \d+ rânduri · \d+ KB$/).waitFor({ timeout: 30_000 }); } },
  ...['print-panel-signatures', 'print-panel-columns'].map((name) => ({ name, route: '/admin/generate-bills', account: 'demo.presedinte', ready: async (page: Page) => { await page.getByRole('button', { name: 'Tipărire și PDF' }).click(); const dialog = page.getByRole('dialog', { name: 'Tipărire și PDF' }); await dialog.getByRole('tab', { name: 'PDF personalizat' }).click(); await dialog.getByText(/^\d+ pagin(ă|i) · \d+ rânduri · \d+ KB$/).waitFor({ timeout: 30_000 }); if (name === 'print-panel-columns') { await dialog.getByRole('button', { name: 'Evidențiază coloana Proprietar' }).click(); await dialog.getByRole('list', { name: 'Coloane' }).scrollIntoViewIfNeeded(); return; } const administrator = dialog.getByRole('group', { name: 'Semnătură administrator' }); const chooser = page.waitForEvent('filechooser'); await administrator.getByRole('button', { name: 'Încarcă semnătura' }).click(); await (await chooser).setFiles({ name: 'semnatura.png', mimeType: 'image/png', buffer: Buffer.from('iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg==', 'base64') }); await administrator.getByRole('img').waitFor(); await dialog.getByRole('group', { name: 'Semnătură cenzor' }).scrollIntoViewIfNeeded(); } })),
  { name: 'print-panel-slips', route: '/admin/generate-bills', account: 'demo.presedinte', ready: async (page) => { await page.getByRole('button', { name: 'Tipărire și PDF' }).click(); const dialog = page.getByRole('dialog', { name: 'Tipărire și PDF' }); await dialog.getByRole('tab', { name: 'Fluturași' }).click(); await dialog.getByText('Apasă „Previzualizează” ca să vezi fluturașele înainte de tipărire.').waitFor({ timeout: 20_000 }); } },
  {
    name: 'apartment-parameters',
    route: '/admin/apartment-parameters',
    account: 'demo.presedinte',
    ready: async (page) => {
      await page.getByRole('table', { name: 'Parametrii apartamentelor' }).waitFor();
      await page.getByRole('button', { name: 'Istoric', exact: true }).click();
      await page.getByRole('cell', { name: 'Nr. persoane, ap. 1' }).first().click();
    },
  },
  {
    name: 'apartment-groups',
    route: '/admin/apartment-groups',
    account: 'demo.presedinte',
    ready: (page) => page.getByText('Nicio arie de repartizare').waitFor(),
  },
  {
    name: 'apartment-group-form',
    route: '/admin/apartment-groups',
    account: 'demo.presedinte',
    ready: async (page) => {
      await page.getByText('Nicio arie de repartizare').waitFor();
      await page.getByRole('button', { name: 'Tronson nou' }).click();
      await page.getByRole('dialog', { name: 'Tronson nou' }).getByRole('checkbox').first().waitFor();
    },
  },
  {
    name: 'meter-readings',
    route: '/admin/bulk-readings',
    account: 'demo.presedinte',
    ready: async (page) => {
      await page.locator('[aria-label^="Index nou, ap. "]').nth(2).click();
      await page.keyboard.type('12,5');
    },
  },
  {
    name: 'meter-reading-correction',
    route: '/admin/bulk-readings',
    account: 'demo.presedinte',
    ready: async (page) => {
      await page.locator('[aria-label^="Index nou, ap. "]').first().click();
      await page.getByRole('button', { name: /^(Corectează \/ șterge citirea|Contor resetat…)$/ }).click();
      await page.getByRole('dialog').getByRole('button', { name: /^Salvează/ }).waitFor();
    },
  },
  {
    name: 'consumptions',
    route: '/consumptions',
    account: 'demo.presedinte',
    ready: (page) => rowOf(page, 'Istoric consum', 'Apă rece').waitFor(),
  },
  {
    name: 'consumption-conventions',
    route: '/consumptions',
    account: 'demo.presedinte',
    ready: async (page) => {
      await page.getByRole('radio', { name: 'Convenții de consum' }).click();
      await rowOf(page, 'Convenții de consum', 'Cantitate fixă').waitFor();
    },
  },
  {
    name: 'consumption-convention-sheet',
    route: '/consumptions',
    account: 'demo.presedinte',
    ready: async (page) => {
      await page.getByRole('radio', { name: 'Convenții de consum' }).click();
      await rowOf(page, 'Convenții de consum', 'Cantitate fixă').waitFor();
      await page.getByRole('button', { name: 'Convenție nouă' }).click();
      const sheet = page.getByRole('dialog', { name: 'Convenție de consum în masă' });
      await sheet.getByRole('textbox', { name: /^Cantitate pe lună/ }).fill('4');
      await sheet.getByRole('button', { name: /^Doar cele fără citire/ }).click();
      await sheet.getByText('Total / lună').waitFor();
    },
  },
  {
    name: 'apartment-conventions-tab',
    route: '/admin/apartments',
    account: 'demo.presedinte',
    ready: async (page) => {
      await page.getByText('Total', { exact: true }).waitFor();
      const grid = page.locator('[aria-label="Apartamente"]').first();
      await grid.locator('[role="row"]').filter({ has: page.locator('strong', { hasText: /^6$/ }) }).first().dblclick();
      await page.getByRole('tab', { name: 'Convenții' }).click();
      await page.locator('.apartment-conventions__item').first().waitFor();
    },
  },
  ...['bills', 'bill-panel'].map((name) => ({ name, route: '/bills', account: 'demo.presedinte', ready: async (page: Page) => { await page.getByText('Tot istoricul e încărcat.').waitFor(); if (name === 'bill-panel') { await page.locator('[aria-label="Liste de plată"] [role="row"].table__row--body').first().click(); await page.getByRole('dialog', { name: 'Listă de plată' }).getByText(/rânduri$/).waitFor(); } } })),
  { name: 'cash-register', route: '/finance/cash-register', account: 'demo.presedinte', ready: (page) => page.locator('.stat__value').nth(3).waitFor() },
  { name: 'income', route: '/finance/income', account: 'demo.presedinte', ready: (page) => page.locator('.stat__value').nth(1).waitFor() },
  ...['receipts', 'receipt-collect'].map((name) => ({ name, route: '/finance/receipts', account: 'demo.presedinte', ready: async (page: Page) => { await page.getByRole('combobox', { name: 'Lună' }).selectOption(String(new Date().getMonth() + 1)); await page.getByRole('combobox', { name: 'An' }).selectOption(String(new Date().getFullYear())); await page.locator('[aria-label="Chitanțe"] [role="row"].table__row--body').first().waitFor(); if (name === 'receipt-collect') { await page.getByRole('button', { name: 'Încasează plată' }).first().click(); await page.keyboard.type('2'); await page.getByRole('listbox', { name: 'Apartamente' }).getByRole('option').first().waitFor(); await page.keyboard.press('Enter'); await page.getByRole('dialog', { name: 'Încasează plată' }).getByText(/^Are de plată/).waitFor(); } } })),
  ...['resident-home', 'resident-bill-breakdown'].map((name) => ({ name, route: '/resident-home', account: 'demo.locatar', ready: async (page: Page) => { await page.getByRole('list', { name: 'Lunile tale' }).getByRole('button').first().waitFor(); if (name === 'resident-bill-breakdown') { await page.getByRole('list', { name: 'Lunile tale' }).getByRole('button').first().click(); await page.getByRole('dialog').getByText('lei de plată').waitFor(); } } })),
];

const sizes: { name: string; viewport: Viewport; wide: boolean }[] = [
  { name: '1440x900', viewport: { width: 1440, height: 900 }, wide: true },
  { name: '1024x700', viewport: { width: 1024, height: 700 }, wide: false },
];

const themes = ['light', 'dark'] as const;

describe('every built screen, as a user sees it', () => {
  const peers = useServiceAndBrowser();

  async function open(screen: Screen, viewport: Viewport, theme: (typeof themes)[number]): Promise<Page> {
    const { browser } = peers.chromium;
    const page = screen.account
      ? await openSignedIn(browser, peers.service.url, screen.account, screen.route, viewport)
      : await openApp(browser, peers.service.url, screen.route, viewport);
    await page.emulateMedia({ colorScheme: theme });
    await page.waitForFunction((wanted) => document.documentElement.dataset.theme === wanted, theme);
    await screen.ready(page);
    // Fonts and the table's measured layout settle before the shot.
    await page.evaluate(() => document.fonts.ready);
    await page.waitForTimeout(150);
    return page;
  }

  describe.each(screens)('$name', (screen) => {
    it.each(sizes)('is whole at $name in light and dark', async ({ name, viewport, wide }) => {
      await mkdir(outputDir, { recursive: true });
      for (const theme of themes) {
        const page = await open(screen, viewport, theme);
        await page.screenshot({ path: path.join(outputDir, `${screen.name}-${name}-${theme}.png`) });
        const defects = await findLayoutDefects(page);
        await page.context().close();

        expect(defects.pageOverflow, `${theme}: the page scrolls sideways`).toBe(0);
        expect(defects.cutTexts, `${theme}: texts cut off`).toEqual([]);
        expect(defects.wideFilterControls, `${theme}: filter controls a row wide`).toEqual([]);
        // Wrapping is for narrow windows only.
        if (wide) expect(defects.filterBarRows, `${theme}: rows of the filter bar`).toBeLessThanOrEqual(1);
      }
    });
  });
});
