// The page the reader's figures are taken on: reads a served file in the worker while timing the window's thread.
import { readSheetsOffThread } from '../../../ui/sheets/readSheets';

interface Figure {
  readMs: number;
  rows: number;
  longestGapMs: number;
}

async function measure(url: string, name: string): Promise<Figure> {
  const bytes = new Uint8Array(await (await fetch(url)).arrayBuffer());
  // The longest stretch the window's thread went without running a 0 ms timer: how long it was blocked.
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
  return { readMs, rows: sheets.reduce((sum, sheet) => sum + sheet.rows.length, 0), longestGapMs };
}

Object.assign(window, { measureSheet: measure });
