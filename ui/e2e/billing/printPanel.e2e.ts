import type { Browser, Page, Request } from 'playwright-core';
import { PDFDocument, StandardFonts } from 'pdf-lib';
import { describe, expect, it } from 'vitest';
import { newAppContext, openPage } from '../harness/browser';
import { demoEmail, serviceSession } from '../harness/signIn';
import { useServiceAndBrowser } from '../harness/suite';

// The screen opens on last month, the demo's month, which the demo already billed.
const today = new Date();
const year = today.getMonth() === 0 ? today.getFullYear() - 1 : today.getFullYear();
const month = today.getMonth() === 0 ? 12 : today.getMonth();
// A red pixel: the smallest signature image there is.
const PIXEL = 'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg==';
const MISSING = 'Nu există liste de plată generate pentru această perioadă. Generează listele mai întâi.';

interface HostCall {
  command: string;
  fileName: string | null;
  size: number;
}

/** Stands in for the desktop program's bridge: it records the files handed to it and "saves" each one. */
function fakeFileHost(): void {
  const calls: HostCall[] = [];
  async function invoke(command: string, body?: unknown, options?: { headers?: Record<string, string> }): Promise<unknown> {
    const name = options?.headers?.['x-filename'];
    calls.push({ command, fileName: name ? decodeURIComponent(name) : null, size: body instanceof Uint8Array ? body.byteLength : 0 });
    if (command === 'save_file') return `C:\\Users\\ana\\Documents\\${name ? decodeURIComponent(name) : 'fisier.pdf'}`;
    if (command === 'open_bytes') return null;
    throw `Command ${command} not found`;
  }
  const page = window as unknown as Record<string, unknown>;
  page.__TREPLINOR_HOST__ = { invoke, listen: async () => () => undefined };
  page.__hostCalls = calls;
}

const hostCalls = (page: Page) =>
  page.evaluate(() => (window as unknown as { __hostCalls: HostCall[] }).__hostCalls.filter((call) => call.command !== 'plugin:updater|check'));

async function openGeneration(browser: Browser, serviceUrl: string, withHost: boolean): Promise<Page> {
  const session = await serviceSession(serviceUrl, await demoEmail('demo.presedinte'));
  const context = await newAppContext(browser, serviceUrl, { session });
  if (withHost) await context.addInitScript(fakeFileHost);
  return openPage(context, new URL('/admin/generate-bills', serviceUrl).toString());
}

async function openPanel(page: Page) {
  await page.locator('main').getByText(/(liste|de liste) generate$|^Nicio listă generată$/).waitFor();
  await page.getByRole('button', { name: 'Tipărire și PDF' }).click();
  return page.getByRole('dialog', { name: 'Tipărire și PDF' });
}

async function onePagePdf(): Promise<Buffer> {
  const pdf = await PDFDocument.create();
  const font = await pdf.embedFont(StandardFonts.Helvetica);
  pdf.addPage([842, 595]).drawText('Lista de plata', { x: 72, y: 500, size: 28, font });
  return Buffer.from(await pdf.save());
}

const pdfRequests = (page: Page) => {
  const seen: URL[] = [];
  page.on('request', (request: Request) => {
    const url = new URL(request.url());
    if (/\/bills\/[a-z-]+-pdf$/.test(url.pathname)) seen.push(url);
  });
  return seen;
};
const described = (url: URL | undefined) => url && `${url.pathname.replace(/.*\/bills\//, '')}?${url.searchParams.toString()}`;

describe('the printing panel', () => {
  const peers = useServiceAndBrowser();

  it('fetches the chosen document again for each variant and for "Reîncarcă", and says when the service has none', async () => {
    const page = await openGeneration(peers.chromium.browser, peers.service.url, false);
    const requests = pdfRequests(page);
    const answers: number[] = [];
    page.on('response', (response) => {
      if (/\/bills\/[a-z-]+-pdf\?/.test(response.url())) answers.push(response.status());
    });
    const dialog = await openPanel(page);
    await dialog.getByText(/^Liste de plată · \p{Lu}\p{Ll}+ \d{4}$/u).waitFor();
    await dialog.getByRole('tab', { name: 'Documente oficiale', selected: true }).waitFor();
    await dialog.getByRole('radio', { name: 'Cheltuieli', checked: true }).waitFor();

    // The document shows, or the service (without the route) answers 404 and the panel says so.
    const shown = dialog.locator('.pdf__page-indicator').getByText(/^Pagina 1 din \d+$/);
    await shown.or(dialog.getByText(MISSING)).waitFor({ timeout: 20_000 });
    expect(described(requests[0])).toBe(`cheltuieli-pdf?year=${year}&month=${month}&draft=1`);
    const saveFinal = dialog.getByRole('button', { name: 'Descarcă final' });
    if (answers[0] === 404) {
      expect(await dialog.getByRole('button', { name: 'Descarcă de verificat' }).isDisabled()).toBe(true);
    }

    await dialog.getByRole('radio', { name: 'Final' }).click();
    await saveFinal.waitFor();
    await expect.poll(() => described(requests.at(-1))).toBe(`cheltuieli-pdf?year=${year}&month=${month}&draft=0`);
    await dialog.getByRole('radio', { name: 'Bază de calcul' }).click();
    await expect.poll(() => described(requests.at(-1))).toBe(`baza-calcul-pdf?year=${year}&month=${month}&draft=0`);
    await shown.or(dialog.getByText(MISSING)).waitFor({ timeout: 20_000 });
    const before = requests.length;
    await dialog.getByRole('button', { name: 'Reîncarcă' }).click();
    await expect.poll(() => requests.length).toBe(before + 1);
    expect(described(requests.at(-1))).toBe(`baza-calcul-pdf?year=${year}&month=${month}&draft=0`);
    await page.context().close();
  });

  it('hands the shown document to the host under its month\u2019s file name', async () => {
    const page = await openGeneration(peers.chromium.browser, peers.service.url, true);
    // Until the service renders official documents itself, its 404 is replaced by a PDF made here.
    const made = await onePagePdf();
    await page.route(/\/bills\/[a-z-]+-pdf\?/, async (route) => {
      const answer = await route.fetch();
      if (answer.status() === 404) await route.fulfill({ status: 200, contentType: 'application/pdf', body: made });
      else await route.fulfill({ response: answer });
    });
    const dialog = await openPanel(page);
    await dialog.getByRole('radio', { name: 'Centralizator' }).click();
    await dialog.locator('.pdf__page-indicator').getByText(/^Pagina 1 din \d+$/).waitFor({ timeout: 20_000 });

    await dialog.getByRole('button', { name: 'Descarcă de verificat' }).click();
    await page.getByText('PDF salvat').waitFor();
    await page.getByText(`centralizator_${year}_${month}_draft.pdf`).first().waitFor();
    await dialog.getByRole('button', { name: 'Deschide în cititorul de PDF' }).click();
    await expect.poll(() => hostCalls(page).then((calls) => calls.length)).toBe(2);
    const calls = await hostCalls(page);
    expect(calls.map((call) => [call.command, call.fileName])).toEqual([
      ['save_file', `centralizator_${year}_${month}_draft.pdf`],
      ['open_bytes', `centralizator_${year}_${month}_draft.pdf`],
    ]);
    expect(calls.every((call) => call.size > 100)).toBe(true);
    await page.context().close();
  });

  it('previews the month\u2019s custom list and hands it to the host under its file name', async () => {
    const page = await openGeneration(peers.chromium.browser, peers.service.url, true);
    const dialog = await openPanel(page);
    await dialog.getByRole('button', { name: /^Vezi toate cele \d+ formate$/ }).click();
    await dialog.getByRole('tab', { name: 'PDF personalizat', selected: true }).waitFor();
    await dialog.locator('.pdf__page-indicator').getByText(/^Pagina 1 din \d+$/).waitFor({ timeout: 30_000 });
    await dialog.getByText(/^\d+ pagin(ă|i) · \d+ rânduri · \d+ KB$/).waitFor();

    await dialog.getByRole('radio', { name: 'Ca la Ostrevia' }).click();
    await page.getByText('Format aplicat').first().waitFor();
    await dialog.getByRole('radio', { name: 'Ca la Ostrevia', checked: true }).waitFor();
    await dialog.getByRole('radio', { name: 'Final' }).click();
    await dialog.getByRole('button', { name: 'Descarcă final' }).click();
    await page.getByText('PDF salvat').waitFor({ timeout: 30_000 });
    const calls = await hostCalls(page);
    expect(calls.map((call) => [call.command, call.fileName])).toEqual([['save_file', `liste_plata_${year}_${month}.pdf`]]);
    expect(calls[0]?.size).toBeGreaterThan(1000);
    await page.context().close();
  });

  it('prints an uploaded administrator signature and keeps it for the association after the panel is reopened', async () => {
    const page = await openGeneration(peers.chromium.browser, peers.service.url, false);
    let dialog = await openPanel(page);
    await dialog.getByRole('tab', { name: 'PDF personalizat' }).click();
    const administrator = dialog.getByRole('group', { name: 'Semnătură administrator' });
    await administrator.getByText('nicio semnătură încărcată').waitFor({ timeout: 30_000 });
    await administrator.getByRole('checkbox', { name: 'Semnătură administrator' }).check();
    const chooser = page.waitForEvent('filechooser');
    await administrator.getByRole('button', { name: 'Încarcă semnătura' }).click();
    await (await chooser).setFiles({ name: 'semnatura.png', mimeType: 'image/png', buffer: Buffer.from(PIXEL, 'base64') });
    await administrator.getByRole('img', { name: 'Semnătură administrator: imagine încărcată' }).waitFor();

    // The preview is drawn again with the image under the administrator's line.
    await dialog.locator('.pdf__page-indicator').getByText(/^Pagina 1 din \d+$/).waitFor({ timeout: 30_000 });
    await dialog.getByText(/^\d+ pagin(ă|i) · \d+ rânduri · \d+ KB$/).waitFor({ timeout: 30_000 });
    const stored = () =>
      page.evaluate(() => {
        const key = Object.keys(localStorage).find((name) => name.startsWith('treplinor.signatures.v1.'));
        return key ? (JSON.parse(localStorage.getItem(key) ?? '{}') as Record<string, string>) : null;
      });
    expect(await stored()).toEqual({ administrator: `data:image/png;base64,${PIXEL}` });

    await page.keyboard.press('Escape');
    await dialog.waitFor({ state: 'detached' });
    dialog = await openPanel(page);
    await dialog.getByRole('tab', { name: 'PDF personalizat' }).click();
    const again = dialog.getByRole('group', { name: 'Semnătură administrator' });
    await again.getByRole('img', { name: 'Semnătură administrator: imagine încărcată' }).waitFor({ timeout: 30_000 });
    expect(await again.getByRole('checkbox', { name: 'Semnătură administrator' }).isChecked()).toBe(true);
    await dialog.locator('.pdf__page-indicator').getByText(/^Pagina 1 din \d+$/).waitFor({ timeout: 30_000 });
    expect(await stored()).toEqual({ administrator: `data:image/png;base64,${PIXEL}` });
    await page.context().close();
  });

  it('previews the month\u2019s slips and hands them to the host as the month\u2019s slips', async () => {
    const page = await openGeneration(peers.chromium.browser, peers.service.url, true);
    const linkBodies: unknown[] = [];
    page.on('request', (request: Request) => {
      if (new URL(request.url()).pathname.endsWith('/payments/pay-links')) linkBodies.push(request.postDataJSON());
    });
    const dialog = await openPanel(page);
    await dialog.getByRole('tab', { name: 'Fluturași' }).click();
    await dialog.getByText('Apasă „Previzualizează” ca să vezi fluturașele înainte de tipărire.').waitFor({ timeout: 20_000 });
    await dialog.getByRole('radio', { name: /^2 pe pagină/, checked: true }).waitFor();

    await dialog.getByRole('button', { name: 'Previzualizează' }).click();
    await dialog.locator('.pdf__page-indicator').getByText(/^Pagina 1 din \d+$/).waitFor({ timeout: 30_000 });
    const facts = await dialog.getByText(/^\d+ pagin(ă|i) · \d+ fluturaș(i)? · \d+ KB$/).textContent();
    const [pages, slips] = (facts ?? '').match(/\d+/g)?.map(Number) ?? [];
    expect(slips).toBeGreaterThan(0);
    expect(pages).toBe(Math.ceil((slips ?? 0) / 2));
    // Links are asked for the month's apartments; the slips print whether or not the service knows the route.
    expect(linkBodies[0]).toMatchObject({ year, month, apartment_ids: expect.arrayContaining([expect.any(Number)]) });

    await dialog.getByRole('button', { name: 'Descarcă fluturașele' }).click();
    await page.getByText('Fluturașe salvate').waitFor({ timeout: 30_000 });
    const calls = await hostCalls(page);
    expect(calls.map((call) => [call.command, call.fileName])).toEqual([['save_file', `fluturasi_${year}_${month}.pdf`]]);
    expect(calls[0]?.size).toBeGreaterThan(1000);
    await page.context().close();
  });

  it('shows only the way back for a month without bills', async () => {
    const page = await openGeneration(peers.chromium.browser, peers.service.url, false);
    await peers.service.sql(`DELETE FROM bills WHERE period_year = ${year} AND period_month = ${month}`);
    const requests = pdfRequests(page);
    const dialog = await openPanel(page);
    await dialog.getByText('Nu există liste generate').waitFor();
    await dialog.getByText(/^Pentru \p{Lu}\p{Ll}+ \d{4} nu s-au generat încă liste de plată, deci nu e ce tipări\./u).waitFor();
    expect(await dialog.getByRole('tab').count()).toBe(0);
    await dialog.getByRole('button', { name: 'Înapoi la generare' }).click();
    await dialog.waitFor({ state: 'detached' });
    expect(requests).toEqual([]);
    await page.context().close();
  });
});
