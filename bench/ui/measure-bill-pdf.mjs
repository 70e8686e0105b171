// Render time and size of the payment-list PDF in Node: 300 apartments × 12 columns and 2,000 apartments.
// Usage: node bench/ui/measure-bill-pdf.mjs [runs]
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { median, requireFromUi, uiDir } from './benchChromium.mjs';

const runs = Number(process.argv[2] ?? 3);
const { createServer } = await import(requireFromUi.resolve('vite'));
const server = await createServer({ root: uiDir, configFile: false, logLevel: 'warn', server: { middlewareMode: true }, appType: 'custom' });
try {
  const { buildBillsPdf } = await server.ssrLoadModule('/pdf/buildBillsPdf.ts');
  const { buildBillDataset } = await server.ssrLoadModule('/pdf/billDataset.ts');
  const { defaultOptions, mergeOptions } = await server.ssrLoadModule('/pdf/pdfOptions.ts');
  const { sampleMonth } = await server.ssrLoadModule('/pdf/testing/sampleMonth.ts');
  const fonts = async (family, weight) =>
    new Uint8Array(await readFile(path.join(uiDir, 'pdf', 'fonts', `${family}-${weight === 'bold' ? 'Bold' : 'Regular'}.ttf`)));

  const cases = [
    { name: '300 apartments × 12 columns', apartments: 300, categories: 4, twelve: true },
    { name: '2,000 apartments', apartments: 2000, categories: 5, twelve: false },
  ];
  for (const entry of cases) {
    const month = sampleMonth({ apartments: entry.apartments, categories: entry.categories });
    const dataset = buildBillDataset(month.bills, month.apartments, 2026, 3);
    const options = mergeOptions(defaultOptions(dataset), {});
    if (entry.twelve) options.columns = options.columns.slice(0, 12);
    const times = [];
    let built;
    for (let run = 0; run < runs; run++) {
      const started = performance.now();
      built = await buildBillsPdf({ dataset, association: { name: 'Asociația Teiul', cif: '', address: '', iban: '', bankName: '', logoUrl: '' }, options, draft: true, fonts });
      times.push(performance.now() - started);
    }
    const kb = built.bytes.length / 1024;
    console.log(
      `${entry.name} (${options.columns.length} columns): median ${median(times).toFixed(0)} ms over ${runs} runs, ` +
        `${built.pages} pages, ${kb.toFixed(0)} KB, ${((built.bytes.length) / entry.apartments).toFixed(0)} bytes per apartment`,
    );
  }
} finally {
  await server.close();
}
