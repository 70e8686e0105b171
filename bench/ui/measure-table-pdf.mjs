// Figures of the kit's DataTable and PdfViewer in Chromium, on the test-only kit fixture page.
// Usage: node bench/ui/measure-table-pdf.mjs [runs]
// Targets: 10 000 rows × 8 columns first render < 150 ms, sort click to repaint < 100 ms,
// layout on resize < 16 ms; first page of a 200-page PDF drawn < 500 ms.
import { startKitFixtures } from '../../ui/scripts/kit-fixtures.mjs';
import { launchChromium, printFigure, requireFromUi } from './benchChromium.mjs';

const { PDFDocument, StandardFonts } = requireFromUi('pdf-lib');

const runs = Number(process.argv[2] ?? 5);

async function openFixture(browser, url, params, viewport = { width: 1280, height: 800 }) {
  const page = await browser.newPage({ viewport, locale: 'ro-RO' });
  await page.goto(`${url}?${new URLSearchParams({ ...params, defer: '1' })}`);
  await page.waitForFunction(() => 'kitFixture' in window);
  return page;
}

const nextFrame = () => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));

// A click on the owner header (text with Romanian collation, the slowest sort): the time until React has
// rendered and the browser has laid the page out, and the time until the next frame.
const sortClick = (page) =>
  page.evaluate(async (nextFrameSource) => {
    const frame = new Function(`return (${nextFrameSource})()`);
    const started = performance.now();
    document.querySelectorAll('[role="columnheader"] button')[1].click();
    await Promise.resolve();
    void document.body.offsetHeight;
    const workMs = performance.now() - started;
    await frame();
    return { workMs, frameMs: performance.now() - started };
  }, nextFrame.toString());

// Resize observers are called in the order they were made: one made before the table's sees each new size
// just before the table does.
const watchSizes = (page) =>
  page.evaluate(() => {
    window.sizeSeenAt = 0;
    new ResizeObserver(() => (window.sizeSeenAt ||= performance.now())).observe(document.querySelector('#root > div'));
  });

// A new container width: from the moment the browser reports the new size to the table's new column widths
// committed and laid out; and from the width change itself (this includes waiting for the frame).
const resizeTo = (page, width) =>
  page.evaluate(async (px) => {
    const header = document.querySelector('[aria-rowindex="1"]');
    const before = header.style.gridTemplateColumns;
    window.sizeSeenAt = 0;
    const committed = new Promise((resolve) => {
      const observer = new MutationObserver(() => {
        if (header.style.gridTemplateColumns === before) return;
        observer.disconnect();
        void document.body.offsetHeight;
        const now = performance.now();
        resolve({ fromSizeMs: now - window.sizeSeenAt, fromChangeMs: now - changed });
      });
      observer.observe(header, { attributes: true, attributeFilter: ['style'] });
    });
    const changed = performance.now();
    window.kitFixture.setWidth(px);
    return committed;
  }, width);

async function tableFigures(browser, url) {
  const first = { work: [], frame: [] };
  const again = { work: [], frame: [] };
  const sort = { work: [], frame: [] };
  const resize = { fromSize: [], fromChange: [] };
  const layout = [];
  for (let run = 0; run < runs; run++) {
    const page = await openFixture(browser, url, { view: 'table', rows: '10000', selectable: '1' });
    await watchSizes(page);
    const mounted = await page.evaluate(() => window.kitFixture.mount());
    first.work.push(mounted.renderMs);
    first.frame.push(mounted.frameMs);
    await page.waitForTimeout(200);
    const remounted = await page.evaluate(() => window.kitFixture.mount());
    again.work.push(remounted.renderMs);
    again.frame.push(remounted.frameMs);
    await page.waitForTimeout(200);
    // Ascending, then descending.
    for (let click = 0; click < 2; click++) {
      const sorted = await sortClick(page);
      sort.work.push(sorted.workMs);
      sort.frame.push(sorted.frameMs);
      await page.waitForTimeout(100);
    }
    for (const width of [1000, 760, 520, 1280]) {
      const resized = await resizeTo(page, width);
      resize.fromSize.push(resized.fromSizeMs);
      resize.fromChange.push(resized.fromChangeMs);
      await page.waitForTimeout(50);
    }
    layout.push(await page.evaluate(() => window.kitFixture.layoutMs(900, 200)));
    await page.close();
  }
  console.log('DataTable, 10 000 rows × 8 columns');
  printFigure('first render, fresh page: rendered, laid out', first.work, 150);
  printFigure('first render, fresh page: to the next frame', first.frame, 150);
  printFigure('first render, warm page: rendered, laid out', again.work, 150);
  printFigure('first render, warm page: to the next frame', again.frame, 150);
  printFigure('sort click: rendered and laid out', sort.work, 100);
  printFigure('sort click: to the next frame', sort.frame, 100);
  printFigure('resize: size seen to new widths laid out', resize.fromSize, 16);
  printFigure('resize: width change to new widths laid out', resize.fromChange, 16);
  printFigure('resize: column layout computation alone', layout, 16);
}

async function numberedPdf(pages) {
  const pdf = await PDFDocument.create();
  const font = await pdf.embedFont(StandardFonts.Helvetica);
  for (let n = 1; n <= pages; n++) pdf.addPage([595, 842]).drawText(`Pagina ${n}`, { x: 72, y: 760, size: 28, font });
  return Buffer.from(await pdf.save()).toString('base64');
}

const firstPageDrawn = (page, base64) =>
  page.evaluate(async (bytes) => {
    const started = performance.now();
    const drawn = new Promise((resolve) => {
      const seen = () => document.querySelector('[data-page="1"][data-drawn]');
      const observer = new MutationObserver(() => {
        if (seen()) {
          observer.disconnect();
          resolve(performance.now() - started);
        }
      });
      observer.observe(document.body, { subtree: true, attributes: true, attributeFilter: ['data-drawn'], childList: true });
    });
    window.kitFixture.showPdf(bytes);
    return drawn;
  }, base64);

async function pdfFigures(browser, url) {
  const [long, other] = await Promise.all([numberedPdf(200), numberedPdf(199)]);
  const cold = [];
  const warm = [];
  for (let run = 0; run < runs; run++) {
    const page = await openFixture(browser, url, { view: 'pdf' }, { width: 900, height: 900 });
    await page.evaluate(() => window.kitFixture.mount());
    cold.push(await firstPageDrawn(page, long));
    await page.waitForTimeout(600);
    warm.push(await firstPageDrawn(page, other));
    await page.close();
  }
  console.log('PdfViewer, 200 pages');
  printFigure('first page drawn, engine not loaded yet', cold, 500);
  printFigure('first page drawn, engine loaded', warm, 500);
}

const fixtures = await startKitFixtures();
const browser = await launchChromium();
try {
  await tableFigures(browser, fixtures.url);
  await pdfFigures(browser, fixtures.url);
} finally {
  await browser.close();
  await fixtures.close();
}
