import { utils, write } from '@e965/xlsx';
import { describe, expect, it } from 'vitest';
import { openSignedIn } from '../harness/signIn';
import { useServiceAndBrowser } from '../harness/suite';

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

  it('refuses an old .xls and a scan with the reason, applying nothing', async () => {
    const imports = await peers.service.sql('SELECT COUNT(*) FROM person_import_history');
    const page = await openSignedIn(peers.chromium.browser, peers.service.url, 'demo.admin', '/admin/person-declaration');
    await page.getByRole('button', { name: 'Importă persoane' }).click();
    const input = page.getByLabel('Fișierul cu persoane');
    await input.setInputFiles({ name: 'vechi.xls', mimeType: 'application/vnd.ms-excel', buffer: Buffer.from([208, 207, 17, 224, 161, 177, 26, 225]) });
    await page.getByText(/^Formatul \.xls vechi nu poate fi citit/).waitFor();
    await input.setInputFiles({ name: 'poza.png', mimeType: 'image/png', buffer: Buffer.from([0x89, 0x50, 0x4e, 0x47, 13, 10, 26, 10]) });
    await page.getByText(/nu este disponibilă pe serviciul local/).waitFor();
    await page.getByRole('button', { name: 'Completează manual în tabel' }).waitFor();
    expect(await peers.service.sql('SELECT COUNT(*) FROM person_import_history')).toBe(imports);
    await page.context().close();
  });
});
