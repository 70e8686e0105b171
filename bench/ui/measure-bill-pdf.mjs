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

  const association = { name: 'Asociația Teiul', cif: '', address: '', iban: '', bankName: '', logoUrl: '' };
  const render = (dataset, options) => buildBillsPdf({ dataset, association, options, draft: true, fonts });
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
      built = await render(dataset, options);
      times.push(performance.now() - started);
    }
    const kb = built.bytes.length / 1024;
    console.log(
      `${entry.name} (${options.columns.length} columns): median ${median(times).toFixed(0)} ms over ${runs} runs, ` +
        `${built.pages} pages, ${kb.toFixed(0)} KB, ${(built.bytes.length / entry.apartments).toFixed(0)} bytes per apartment`,
    );
  }
  // The whole fonts are a fixed cost; what each further apartment adds is the figure that grows.
  const sizes = [];
  for (const apartments of [1, 2000]) {
    const month = sampleMonth({ apartments, categories: 5 });
    const dataset = buildBillDataset(month.bills, month.apartments, 2026, 3);
    sizes.push((await render(dataset, mergeOptions(defaultOptions(dataset), {}))).bytes.length);
  }
  console.log(`one apartment: ${(sizes[0] / 1024).toFixed(0)} KB; each further apartment: ${((sizes[1] - sizes[0]) / 1999).toFixed(0)} bytes`);
} finally {
  await server.close();
}
