// Render time and size of the payment-list PDF in Chromium, on the test-only fixture page, with the fonts
// already fetched and cached (one render first): 300 apartments × 12 columns (target under 1 s) and
// 2,000 apartments (target under 5 s).
// Usage: node bench/ui/measure-bill-pdf-chromium.mjs [runs]
import { startKitFixtures } from '../../ui/scripts/kit-fixtures.mjs';
import { launchChromium, printFigure } from './benchChromium.mjs';

const runs = Number(process.argv[2] ?? 5);
const fixtures = await startKitFixtures();
const browser = await launchChromium();
try {
  const page = await browser.newPage();
  await page.goto(fixtures.url.replace(/kit\.html$/, 'pdf.html'));
  await page.waitForFunction(() => 'pdfFixture' in window);
  await page.evaluate(() => window.pdfFixture.renderList(3, 4));
  const cases = [
    { name: '300 apartments × 12 columns', apartments: 300, categories: 4, columns: 12, target: 1000 },
    { name: '2,000 apartments', apartments: 2000, categories: 5, columns: 0, target: 5000 },
  ];
  for (const entry of cases) {
    const times = [];
    let figure;
    for (let run = 0; run < runs; run++) {
      figure = await page.evaluate(([apartments, categories, columns]) => window.pdfFixture.renderList(apartments, categories, columns || undefined), [
        entry.apartments,
        entry.categories,
        entry.columns,
      ]);
      times.push(figure.renderMs);
    }
    printFigure(`${entry.name} (${figure.columns} columns)`, times, entry.target);
    console.log(
      `${''.padEnd(46)} ${figure.pages} pages, ${(figure.bytes / 1024).toFixed(0)} KB, ${(figure.bytes / entry.apartments).toFixed(0)} bytes per apartment`,
    );
  }
  // The whole fonts are a fixed cost; what each further apartment adds is the figure that grows.
  const [one, many] = await page.evaluate(() => Promise.all([window.pdfFixture.renderList(1, 5), window.pdfFixture.renderList(2000, 5)]));
  console.log(`one apartment: ${(one.bytes / 1024).toFixed(0)} KB; each further apartment: ${((many.bytes - one.bytes) / 1999).toFixed(0)} bytes`);
} finally {
  await browser.close();
  await fixtures.close();
}
