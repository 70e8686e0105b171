import { readFile } from 'node:fs/promises';
import { crc32, deflateSync } from 'node:zlib';
import { utils, write } from '@e965/xlsx';
import { PDFDocument } from 'pdf-lib';
import { describe, expect, it } from 'vitest';
import { demoEmail, openSignedIn, serviceSession } from '../harness/signIn';
import { useServiceAndBrowser } from '../harness/suite';

/** A grey RGB picture of the given size, as a photo the user might pick. */
function png(width: number, height: number): Buffer {
  const chunk = (type: string, data: Buffer) => {
    const body = Buffer.concat([Buffer.from(type, 'latin1'), data]);
    const framed = Buffer.alloc(body.length + 8);
    framed.writeUInt32BE(data.length, 0);
    body.copy(framed, 4);
    framed.writeUInt32BE(crc32(body), body.length + 4);
    return framed;
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header.set([8, 2, 0, 0, 0], 8);
  const line = Buffer.concat([Buffer.from([0]), Buffer.alloc(width * 3, 0x80)]);
  const pixels = deflateSync(Buffer.concat(Array.from({ length: height }, () => line)));
  return Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 13, 10, 26, 10]), chunk('IHDR', header), chunk('IDAT', pixels), chunk('IEND', Buffer.alloc(0))]);
}

describe('person declarations', () => {
  const peers = useServiceAndBrowser();

  it('imports declarations from a workbook and applies them', async () => {
    const units = (
      await peers.service.sql(
        "SELECT a.id, a.number, b.name, s.name, a.person_count FROM apartments a JOIN buildings b ON b.id = a.building_id " +
          "JOIN staircases s ON s.id = a.staircase_id JOIN tenants t ON t.id = a.tenant_id " +
          // the association the administrator's session opens on
          "WHERE t.slug = 'bloc-c3-demo' ORDER BY a.id LIMIT 3",
      )
    )
      .trim()
      .split('\n')
      .map((line) => line.split('|'));
    // A title row above a two-row header, and the apartment written as people write it.
    const rows = [
      ['Declarații persoane'],
      ['Apartament', 'Bloc', 'Scara', 'Nr. persoane'],
      ...units.map(([, number, building, staircase, persons]) => [`Ap. ${number}`, building, staircase, (Number(persons) + 1) % 7]),
    ];
    const workbook = utils.book_new();
    utils.book_append_sheet(workbook, utils.aoa_to_sheet(rows), 'Persoane');
    const buffer = Buffer.from(write(workbook, { type: 'buffer', bookType: 'xlsx' }) as Uint8Array);

    const page = await openSignedIn(peers.chromium.browser, peers.service.url, 'demo.admin', '/admin/person-declaration');
    await page.getByRole('button', { name: 'Importă persoane' }).click();
    await page.getByLabel('Fișierul cu persoane').setInputFiles({ name: 'persoane.xlsx', mimeType: 'application/octet-stream', buffer });
    await page.getByText('foaia „Persoane” · rândul 2 este capul de tabel').waitFor();
    await page.getByRole('button', { name: 'Aplică 3 modificări' }).click();
    await page.getByText(/^Toate cele 3 operații au fost aplicate pentru/).waitFor();

    for (const [id, , , , persons] of units)
      expect(await peers.service.sql(`SELECT person_count FROM apartments WHERE id = ${id}`)).toBe(String((Number(persons) + 1) % 7));
    expect(await peers.service.sql('SELECT source || \' \' || applied FROM person_import_history')).toBe('xlsx 3');
    await page.context().close();
  });

  it('takes another column for the persons, filters the problem rows and saves them as a report', async () => {
    const units = (
      await peers.service.sql(
        "SELECT a.id, a.number, a.person_count FROM apartments a JOIN tenants t ON t.id = a.tenant_id " +
          "WHERE t.slug = 'bloc-c3-demo' ORDER BY a.id LIMIT 2 OFFSET 3",
      )
    )
      .trim()
      .split('\n')
      .map((line) => line.split('|'));
    // Last month's column comes first, so it is the one recognised; the user points at this month's.
    const lines = [
      'Apartament;Persoane luna trecută;Persoane luna aceasta',
      ...units.map(([, number, persons]) => `${number};${persons};${(Number(persons) + 2) % 7}`),
      '9999;1;1',
    ];
    const page = await openSignedIn(peers.chromium.browser, peers.service.url, 'demo.admin', '/admin/person-declaration');
    await page.getByRole('button', { name: 'Importă persoane' }).click();
    await page
      .getByLabel('Fișierul cu persoane')
      .setInputFiles({ name: 'persoane.csv', mimeType: 'text/csv', buffer: Buffer.from(`${lines.join('\r\n')}\r\n`) });
    await page.getByText('Nimic de trimis încă').waitFor();

    await page.getByLabel('Coloana pentru Nr. persoane').selectOption({ label: 'C · Persoane luna aceasta' });
    const apply = page.getByRole('button', { name: 'Aplică 2 modificări' });
    await apply.waitFor();

    const filters = page.getByRole('radiogroup', { name: 'Filtrează după stare' });
    await filters.getByRole('radio', { name: 'Cu probleme (1)' }).click();
    const rows = page.locator('.import-wizard__rows tbody tr');
    expect(await rows.count()).toBe(1);
    expect(await rows.first().getAttribute('data-status')).toBe('notfound');
    // The arrow keys move along the filters as in any radio group.
    await filters.getByRole('radio', { name: 'Cu probleme (1)' }).press('ArrowLeft');
    expect(await rows.count()).toBe(3);

    const [download] = await Promise.all([page.waitForEvent('download'), page.getByRole('button', { name: 'Descarcă raportul' }).click()]);
    expect(download.suggestedFilename()).toBe('raport-import-persoane.csv');
    const report = (await readFile(await download.path())).toString('utf8');
    expect(report.split('\r\n')[0]).toBe('\uFEFFRând în fișier;Tip;Apartament;Bloc;Scară;Valoare;Categorie;Motiv;Ce poți face');
    expect(report).toContain('4;Persoane;9999;;;1;Netrimis: Apartament negăsit;Niciun apartament cu acest număr în asociație.;');

    await apply.click();
    await page.getByText(/^Toate cele 2 operații au fost aplicate pentru/).waitFor();
    for (const [id, , persons] of units)
      expect(await peers.service.sql(`SELECT person_count FROM apartments WHERE id = ${id}`)).toBe(String((Number(persons) + 2) % 7));
    await page.context().close();
  });

  it('lists the imports made before, newest first', async () => {
    const page = await openSignedIn(peers.chromium.browser, peers.service.url, 'demo.admin', '/admin/person-declaration');
    await page.getByRole('button', { name: 'Importă persoane' }).click();
    await page.getByRole('button', { name: 'Istoric importuri' }).press('Enter');
    const rows = page.getByRole('table', { name: 'Istoric importuri' }).locator('tbody tr');
    await rows.first().waitFor();
    expect(await rows.allInnerTexts()).toEqual([
      expect.stringMatching(/^\S+\tCSV\tpersoane\.csv\t\S+ \d{4}\t3\t2\t0\t0$/),
      expect.stringMatching(/^\S+\tExcel\tpersoane\.xlsx\t\S+ \d{4}\t3\t3\t0\t0$/),
    ]);
    await page.context().close();
  });

  it('refuses an old .xls and a scan with the reason, applying nothing', async () => {
    const imports = await peers.service.sql('SELECT COUNT(*) FROM person_import_history');
    const page = await openSignedIn(peers.chromium.browser, peers.service.url, 'demo.admin', '/admin/person-declaration');
    await page.getByRole('button', { name: 'Importă persoane' }).click();
    const input = page.getByLabel('Fișierul cu persoane');
    await input.setInputFiles({ name: 'vechi.xls', mimeType: 'application/vnd.ms-excel', buffer: Buffer.from([208, 207, 17, 224, 161, 177, 26, 225]) });
    await page.getByText(/^Formatul \.xls vechi nu poate fi citit/).waitFor();
    // Only the signature of a PNG: refused before anything is sent.
    await input.setInputFiles({ name: 'poza.png', mimeType: 'image/png', buffer: Buffer.from([0x89, 0x50, 0x4e, 0x47, 13, 10, 26, 10]) });
    await page.getByText('Nu pot citi „poza.png” în această aplicație. Salveaz-o ca JPG sau PNG și încearc-o din nou.').waitFor();
    await input.setInputFiles([
      { name: 'lista.pdf', mimeType: 'application/pdf', buffer: Buffer.from('%PDF-1.4') },
      { name: 'poza.png', mimeType: 'image/png', buffer: png(4, 4) },
    ]);
    await page.getByText('Pentru mai multe fișiere alege doar poze. Un PDF sau un Excel se încarcă singur.').waitFor();
    expect(await peers.service.sql('SELECT COUNT(*) FROM person_import_history')).toBe(imports);
    await page.context().close();
  });

  it('imports new residents with the declarations: the rows of one apartment merge, a quality is changed, and both persons are added', async () => {
    const [unit] = (
      await peers.service.sql(
        "SELECT a.id, a.number, b.name, s.name, a.person_count, t.id FROM apartments a JOIN buildings b ON b.id = a.building_id " +
          "JOIN staircases s ON s.id = a.staircase_id JOIN tenants t ON t.id = a.tenant_id WHERE t.slug = 'bloc-c3-demo' ORDER BY a.id LIMIT 1 OFFSET 6",
      )
    )
      .trim()
      .split('\n')
      .map((line) => line.split('|'));
    const [id, number, building, staircase, persons, tenant] = unit ?? [];
    const declared = (Number(persons) + 3) % 7;
    // One row per person, as residents' lists are kept; the wizard's own template headings.
    const rows = [
      ['Apartament', 'Bloc', 'Scară', 'Nr. persoane', 'Nume locatar nou', 'Calitate'],
      [number, building, staircase, declared, 'Testescu Ilie', ''],
      [number, building, staircase, declared, 'Testescu Maria', ''],
    ];
    const workbook = utils.book_new();
    utils.book_append_sheet(workbook, utils.aoa_to_sheet(rows), 'Persoane');
    const buffer = Buffer.from(write(workbook, { type: 'buffer', bookType: 'xlsx' }) as Uint8Array);

    const page = await openSignedIn(peers.chromium.browser, peers.service.url, 'demo.admin', '/admin/person-declaration');
    await page.getByRole('button', { name: 'Importă persoane' }).click();
    await page.getByText('Importă și locatarii').click();
    await page.getByLabel('Fișierul cu persoane').setInputFiles({ name: 'locatari.xlsx', mimeType: 'application/octet-stream', buffer });
    await page.getByText('Rândurile 2, 3').waitFor();
    await page.getByText('1 declarație și 2 locatari de trimis').waitFor();

    await page.getByRole('radio', { name: 'Locatari noi (2)' }).click();
    await page.getByLabel('Calitatea pentru Testescu Maria').selectOption({ label: 'Membru familie' });
    await page.getByRole('button', { name: 'Aplică 3 modificări' }).click();
    await page.getByText(/^Toate cele 3 operații au fost aplicate pentru/).waitFor();
    expect(await page.getByRole('progressbar').getAttribute('aria-valuenow')).toBe('100');
    expect(await page.locator('tr[data-status="add"]').allInnerTexts()).toEqual([expect.stringContaining('Aplicat.'), expect.stringContaining('Aplicat.')]);

    const session = await serviceSession(peers.service.url, await demoEmail('demo.admin'));
    const answer = await fetch(new URL(`/api/v1/apartments/${id}/residents`, peers.service.url), {
      headers: { Accept: 'application/json', Authorization: `Bearer ${session.token}`, 'X-Tenant-ID': String(tenant) },
    });
    const listed = ((await answer.json()) as { data: { last_name: string; first_name: string; quality: string }[] }).data;
    expect(listed.filter((r) => r.last_name === 'Testescu').map((r) => `${r.first_name} ${r.quality}`).sort()).toEqual(['Ilie tenant', 'Maria family_member']);
    expect(await peers.service.sql(`SELECT person_count FROM apartments WHERE id = ${id}`)).toBe(String(declared));
    expect(await peers.service.sql('SELECT applied || \' \' || residents_added FROM person_import_history ORDER BY id DESC LIMIT 1')).toBe('3 2');
    await page.context().close();
  });

  it('sends photos to text recognition as one PDF, shows why the local service cannot read them, and leaves the grid to type in', async () => {
    const imports = await peers.service.sql('SELECT COUNT(*) FROM person_import_history');
    const [id, number, persons] = (
      await peers.service.sql("SELECT a.id, a.number, a.person_count FROM apartments a JOIN tenants t ON t.id = a.tenant_id WHERE t.slug = 'bloc-c3-demo' ORDER BY a.id LIMIT 1 OFFSET 8")
    )
      .trim()
      .split('|');
    const page = await openSignedIn(peers.chromium.browser, peers.service.url, 'demo.admin', '/admin/person-declaration');
    // The browser does not hand a multipart body with a file to the test: the page keeps a copy of what it sends.
    await page.evaluate(() => {
      const sent: { name: string; bytes: number[] }[] = [];
      Object.assign(window, { ocrUploads: sent });
      const original = window.fetch.bind(window);
      window.fetch = async (input, init) => {
        const file = init?.body instanceof FormData ? init.body.get('file') : null;
        if (String(input instanceof Request ? input.url : input).endsWith('/person-declaration/ocr') && file instanceof File)
          sent.push({ name: file.name, bytes: [...new Uint8Array(await file.arrayBuffer())] });
        return original(input, init);
      };
    });
    await page.getByRole('button', { name: 'Importă persoane' }).click();
    await page.getByLabel('Fișierul cu persoane').setInputFiles([
      { name: 'pagina1.png', mimeType: 'image/png', buffer: png(40, 30) },
      { name: 'pagina2.png', mimeType: 'image/png', buffer: png(30, 40) },
    ]);
    await page.getByText('Citirea documentelor scanate nu este disponibilă pe serviciul local.', { exact: false }).waitFor();
    const uploads = await page.evaluate(() => (window as unknown as { ocrUploads: { name: string; bytes: number[] }[] }).ocrUploads);
    expect(uploads.map((upload) => upload.name)).toEqual(['pagina1.pdf']);
    // One page per photo, 595 points wide and as high as the photo's proportions ask.
    const sent = await PDFDocument.load(Uint8Array.from(uploads[0]?.bytes ?? []));
    expect(sent.getPages().map((p) => [p.getWidth(), p.getHeight()])).toEqual([
      [595, 446],
      [595, 793],
    ]);

    await page.getByRole('button', { name: 'Completează manual în tabel' }).click();
    await page.getByRole('dialog', { name: 'Importă persoane' }).waitFor({ state: 'detached' });
    const declared = (Number(persons) + 4) % 7;
    await page.getByLabel(`Persoane declarate ap. ${number}`, { exact: true }).fill(String(declared));
    await page.getByRole('button', { name: 'Salvează declarațiile' }).click();
    await page.getByText(/declarații salvate\.$/).waitFor();
    expect(await peers.service.sql(`SELECT person_count FROM apartments WHERE id = ${id}`)).toBe(String(declared));
    expect(await peers.service.sql('SELECT COUNT(*) FROM person_import_history')).toBe(imports);
    await page.context().close();
  });

  it('counts the seconds of a slow recognition and stops it on request without calling it a failure', async () => {
    const page = await openSignedIn(peers.chromium.browser, peers.service.url, 'demo.admin', '/admin/person-declaration');
    // A recognition that takes its time, as a real one does.
    await page.route('**/person-declaration/ocr', async (route) => {
      await new Promise((resolve) => setTimeout(resolve, 5000));
      await route.continue().catch(() => undefined);
    });
    await page.getByRole('button', { name: 'Importă persoane' }).click();
    await page.getByLabel('Fișierul cu persoane').setInputFiles({ name: 'scan.png', mimeType: 'image/png', buffer: png(20, 20) });
    await page.getByText('Se citește documentul scanat… 1 s').waitFor();
    await page.getByRole('button', { name: 'Anulează' }).click();
    await page.getByLabel('Fișierul cu persoane').and(page.locator(':enabled')).waitFor();
    expect(await page.locator('.import-wizard').innerText()).not.toMatch(/Anulat de utilizator|nu este disponibilă/);
    expect(await page.getByRole('button', { name: 'Completează manual în tabel' }).count()).toBe(0);
    await page.context().close();
  });
  it('asks to confirm an unsure recognised value against its page, and resends only the declarations that failed', async () => {
    const units = (
      await peers.service.sql("SELECT a.id, a.number, a.person_count FROM apartments a JOIN tenants t ON t.id = a.tenant_id WHERE t.slug = 'bloc-c3-demo' ORDER BY a.id LIMIT 2 OFFSET 10")
    )
      .trim()
      .split('\n')
      .map((line) => line.split('|'));
    const [sure, unsure] = units.map(([id, number, persons]) => ({ id, number: number ?? '', persons: (Number(persons) + 3) % 7 }));
    if (!sure || !unsure) throw new Error('the demo association has too few apartments');
    const page = await openSignedIn(peers.chromium.browser, peers.service.url, 'demo.admin', '/admin/person-declaration');
    // The local service cannot recognise scans: the answer a real recognition gives stands in for it.
    await page.route('**/person-declaration/ocr', (route) =>
      route.fulfill({
        contentType: 'application/json',
        body: JSON.stringify([
          { apartment: sure.number, persons_count: sure.persons, candidates: [], names: [], confidence: 0.96, page: 1, snippet: `Ap ${sure.number} ${sure.persons}`, low_confidence: false },
          { apartment: unsure.number, persons_count: unsure.persons, candidates: [], names: [], confidence: 0.61, page: 1, snippet: `Ap ${unsure.number} CNP 2850101221144 ${unsure.persons}`, low_confidence: true },
        ]),
      }),
    );
    let refusals = 1;
    await page.route('**/person-declaration/bulk', async (route) => {
      if (refusals-- > 0) return route.fulfill({ status: 503, contentType: 'application/json', body: JSON.stringify({ message: 'Serviciul este ocupat.' }) });
      return route.continue();
    });
    await page.route(/\/apartments\/\d+\/person-declaration$/, (route) =>
      route.request().url().endsWith(`/apartments/${sure.id}/person-declaration`)
        ? route.fulfill({ status: 503, contentType: 'application/json', body: JSON.stringify({ message: 'Serviciul este ocupat.' }) })
        : route.continue(),
    );

    await page.getByRole('button', { name: 'Importă persoane' }).click();
    await page.getByLabel('Fișierul cu persoane').setInputFiles({ name: 'scan.png', mimeType: 'image/png', buffer: png(60, 40) });
    const wizard = page.getByRole('dialog', { name: 'Importă persoane' });
    await wizard.getByText('Încredere mică (61%). Verifică sursa și confirmă sau corectează valoarea.').waitFor();
    await wizard.getByText('1 declarație de trimis · 1 cu probleme (nu se trimite)').waitFor();
    const unsureRow = wizard.locator('tr[data-status="confirm"]');
    expect(await unsureRow.innerText()).toContain('61%');
    await unsureRow.getByRole('button', { name: 'Verifică sursa' }).click();
    await wizard.getByText(`Ap ${unsure.number} CNP ************* ${unsure.persons}`).waitFor();
    await wizard.locator('.import-wizard__source canvas').first().waitFor();
    expect((await wizard.locator('.import-wizard__source-page').boundingBox())?.width).toBe(560);

    await unsureRow.getByRole('button', { name: 'Confirmă' }).click();
    // The bulk call is busy once and the single call for one apartment keeps failing: one of two goes through.
    await wizard.getByRole('button', { name: 'Aplică 2 modificări' }).click();
    await wizard.getByText('1 aplicată · 1 eșuată · 0 anulate').waitFor();
    expect(await peers.service.sql(`SELECT person_count FROM apartments WHERE id = ${unsure.id}`)).toBe(String(unsure.persons));

    await page.unroute(/\/apartments\/\d+\/person-declaration$/);
    const resent: string[] = [];
    page.on('request', (request) => {
      if (request.method() === 'POST' && request.url().includes('person-declaration')) resent.push(request.postData() ?? '');
    });
    await wizard.getByRole('button', { name: 'Reîncearcă cele eșuate' }).click();
    await wizard.getByText(/^Toate cele 2 operații au fost aplicate pentru/).waitFor();
    expect(resent.filter((body) => body.includes('persons_count'))).toEqual([
      JSON.stringify({ year: new Date().getFullYear(), month: new Date().getMonth() + 1, items: [{ apartment_id: Number(sure.id), persons_count: sure.persons }] }),
    ]);
    expect(await peers.service.sql(`SELECT person_count FROM apartments WHERE id = ${sure.id}`)).toBe(String(sure.persons));
    expect(await wizard.getByRole('button', { name: 'Reîncearcă cele eșuate' }).count()).toBe(0);
    await page.context().close();
  });
});
