// The page the reader's figures are taken on: reads a served file in the worker while timing the window's thread.
import { readSheetsOffThread } from '../../../ui/sheets/readSheets';

interface Figure {
  readMs: number;
  rows: number;
  longestTaskMs: number;
  longestGapMs: number;
}

async function measure(url: string, name: string): Promise<Figure> {
  const bytes = new Uint8Array(await (await fetch(url)).arrayBuffer());
  // The longest task the window's thread ran meanwhile (the browser reports tasks over 50 ms), and as a cross-check
  // the longest stretch without a 0 ms timer, which also counts time the thread only waited for a free core.
  let longestTaskMs = 0;
  const observer = new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) longestTaskMs = Math.max(longestTaskMs, entry.duration);
  });
  observer.observe({ type: 'longtask', buffered: false });
  let longestGapMs = 0;
  let last = performance.now();
  let ticking = true;
  const tick = () => {
    const now = performance.now();
    longestGapMs = Math.max(longestGapMs, now - last);
    last = now;
    if (ticking) setTimeout(tick, 0);
  };
  setTimeout(tick, 0);
  const started = performance.now();
  const sheets = await readSheetsOffThread(bytes, name, 'readings');
  const readMs = performance.now() - started;
  ticking = false;
  await new Promise((resolve) => setTimeout(resolve, 50));
  observer.disconnect();
  return { readMs, rows: sheets.reduce((sum, sheet) => sum + sheet.rows.length, 0), longestTaskMs, longestGapMs };
}

Object.assign(window, { measureSheet: measure });
