import { degrees, PDFDocument, rgb, type PDFFont, type PDFImage, type RGB } from 'pdf-lib';
import type { AssociationBlock } from './associationBlock';
import type { BillDataset, BillRecord } from './billDataset';
import { cachedPdfFont, type FontLoader } from './fontCache';
import type { PdfFontFamily } from './fonts';
import { cellPadding, fitColumns, MIN_FONT_SIZE, type ColumnMeasure } from './fitColumns';
import type { LogoImage } from './loadLogo';
import { pageCanvas, type PageCanvas } from './pageCanvas';
import { columnCatalogue, headerText, type PdfColumn } from './pdfColumns';
import { SIGN_ROLES, type PdfOptions, type SignRole } from './pdfOptions';
import {
  cleanText,
  dayText,
  fitText,
  formatAreaCell,
  formatIntCell,
  formatMoneyCell,
  formatQuantityCell,
  periodText,
  timestampText,
  wrapWords,
} from './pdfText';
import { quickFontkit } from './quickFontkit';
import { BUILDING_WITHOUT_STAIRCASES, dropEmptyColumns, groupRecords, selectRecords, sortRecords, type RecordGroup } from './selectRecords';

export interface BuildBillsPdfInput {
  dataset: BillDataset;
  association: AssociationBlock;
  options: PdfOptions;
  draft: boolean;
  logo?: LogoImage | null;
  /** Per role an image data URL; only PNG and JPEG are drawn. */
  signatures?: Partial<Record<SignRole, string>>;
  /** Where the font files come from; the app's own assets by default. */
  fonts?: FontLoader;
  /** The generation time printed in the footer. */
  now?: Date;
}

export interface BuiltPdf {
  bytes: Uint8Array;
  pages: number;
  warnings: string[];
  rows: number;
}

export const NO_COLUMN_MESSAGE = 'Alege cel puțin o coloană.';
export const FONT_FAILED_MESSAGE = 'Nu am putut încărca fontul PDF.';
export const NO_RECORDS_MESSAGE = 'Nicio listă de plată nu corespunde filtrelor alese.';
const DEFAULT_TITLE = 'Listă de plată';
const DEFAULT_WATERMARK = 'DE VERIFICAT';
const DRAFT_LINE = 'DE VERIFICAT — nu este document final';

const PAPER: Readonly<Record<PdfOptions['paper'], [number, number]>> = { a4: [595.28, 841.89], a3: [841.89, 1190.55] };
const FAMILY: Readonly<Record<PdfOptions['font'], PdfFontFamily>> = { inter: 'Inter', serif: 'NotoSerif', mono: 'RobotoMono' };
const MM = 72 / 25.4;

const TEXT = rgb(0.1, 0.1, 0.12);
const SECONDARY = rgb(0.38, 0.4, 0.44);
const RULE = rgb(0.72, 0.74, 0.78);
const ZEBRA = rgb(0.5, 0.52, 0.56);
const WATERMARK = rgb(0.86, 0.2, 0.15);
const DRAFT_RED = rgb(0.78, 0.18, 0.12);
const DEFAULT_ACCENT = rgb(0.96, 0.51, 0.12);

const ROLE_LABELS: Readonly<Record<SignRole, string>> = { administrator: 'Administrator,', president: 'Președinte,', censor: 'Cenzor,' };
const ROLE_SWITCH: Readonly<Record<SignRole, keyof PdfOptions>> = {
  administrator: 'signAdministrator',
  president: 'signPresident',
  censor: 'signCensor',
};

function clamp(value: number, low: number, high: number, fallback: number): number {
  return Number.isFinite(value) ? Math.min(high, Math.max(low, value)) : fallback;
}

/** "F5821F" or "000": an unreadable colour falls back to the association's orange. */
export function parseAccent(hex: string): RGB {
  const match = /^#?([0-9a-f]{3}|[0-9a-f]{6})$/i.exec(hex.trim());
  if (!match?.[1]) return DEFAULT_ACCENT;
  const digits = match[1].length === 3 ? [...match[1]].map((digit) => digit + digit).join('') : match[1];
  const channel = (index: number) => parseInt(digits.slice(index, index + 2), 16) / 255;
  return rgb(channel(0), channel(2), channel(4));
}

function upper(value: string): string {
  return value.toLocaleUpperCase('ro');
}

/** Scaled integers summed per column: bani, thousandths, hundredths or counts. */
function columnSum(column: PdfColumn, records: readonly BillRecord[]): number {
  let sum = 0;
  for (const record of records) sum += Number(column.value(record));
  return sum;
}

interface Fonts {
  regular: PDFFont;
  bold: PDFFont;
}

async function embedFonts(doc: PDFDocument, family: PdfFontFamily, load: FontLoader): Promise<Fonts> {
  let files: [Uint8Array, Uint8Array];
  try {
    files = await Promise.all([load(family, 'regular'), load(family, 'bold')]);
  } catch {
    throw new Error(FONT_FAILED_MESSAGE);
  }
  // Whole fonts: a list typed later from the PDF (or copied out of it) keeps every glyph.
  const [regular, bold] = await Promise.all(files.map((bytes) => doc.embedFont(bytes, { subset: false })));
  return { regular: regular as PDFFont, bold: bold as PDFFont };
}

/** Widths at size 1 are kept per font: the same amounts and names are measured many times. */
function widthCache(): (font: PDFFont, text: string) => number {
  const caches = new Map<PDFFont, Map<string, number>>();
  return (font, text) => {
    let cache = caches.get(font);
    if (!cache) {
      cache = new Map();
      caches.set(font, cache);
    }
    let width = cache.get(text);
    if (width === undefined) {
      width = text === '' ? 0 : font.widthOfTextAtSize(text, 1);
      cache.set(text, width);
    }
    return width;
  };
}

async function embedSignature(doc: PDFDocument, dataUrl: string | undefined): Promise<PDFImage | null> {
  if (!dataUrl) return null;
  const match = /^data:(image\/png|image\/jpeg);base64,(.*)$/s.exec(dataUrl.trim());
  if (!match?.[2]) return null;
  try {
    const bytes = Uint8Array.from(atob(match[2].replace(/\s+/g, '')), (char) => char.charCodeAt(0));
    return match[1] === 'image/png' ? await doc.embedPng(bytes) : await doc.embedJpg(bytes);
  } catch {
    return null;
  }
}

export function groupCaption(group: RecordGroup, groupBy: PdfOptions['groupBy']): string {
  if (groupBy !== 'staircase' || group.key.startsWith(BUILDING_WITHOUT_STAIRCASES)) return group.title;
  const building = group.records[0]?.building.trim() ?? '';
  if (building === '') return group.title;
  const named = /^bl/i.test(building) ? building : `Bloc ${building}`;
  return `${named} · ${group.title}`;
}

/** The payment list as a PDF: a pure function of its inputs. */
export async function buildBillsPdf(input: BuildBillsPdfInput): Promise<BuiltPdf> {
  const { dataset, association, options, draft } = input;
  const catalogue = columnCatalogue(dataset);
  const chosen = options.columns.map((key) => catalogue.get(key)).filter((column): column is PdfColumn => column !== undefined);
  if (chosen.length === 0) throw new Error(NO_COLUMN_MESSAGE);

  const kept = sortRecords(selectRecords(dataset, options), options);
  const columns = options.hideEmptyColumns ? dropEmptyColumns(chosen, kept) : chosen;
  const grouping = options.groupBy !== 'none';
  const groups = grouping ? groupRecords(kept, options.groupBy) : groupRecords(kept, 'none');
  const pagePerGroup = grouping && options.pageBreakPerGroup;
  const groupPages = pagePerGroup && options.groupPageHeader;

  const doc = await PDFDocument.create();
  doc.registerFontkit(quickFontkit);
  const fonts = await embedFonts(doc, FAMILY[options.font], input.fonts ?? cachedPdfFont);
  const measure = widthCache();
  const widthOf = (font: PDFFont, text: string, size: number) => measure(font, text) * size;
  const bodyFont = options.boldBody ? fonts.bold : fonts.regular;
  const totalsFont = options.boldTotals ? fonts.bold : fonts.regular;
  const headFont = options.boldHeader ? fonts.bold : fonts.regular;
  const titleFont = options.boldTitle ? fonts.bold : fonts.regular;
  const accent = parseAccent(options.accent);

  // Cell and total texts.
  const blankZero = new Set(options.zeroBlankColumns);
  const formatValue = (column: PdfColumn, value: number | string): string => {
    if (column.kind === 'text') return cleanText(String(value));
    const n = Number(value);
    if (blankZero.has(column.key) && Math.abs(n) < 0.5) return '';
    if (column.kind === 'int') return formatIntCell(n, options.zeroAsDash);
    if (column.kind === 'area') return formatAreaCell(n, options.numberFormat, options.decimals);
    if (column.kind === 'qty') return formatQuantityCell(n, options.numberFormat, options.zeroAsDash);
    return formatMoneyCell(n, options.numberFormat, options.decimals, options.zeroAsDash);
  };
  const cells = new Map<BillRecord, string[]>();
  for (const record of kept) cells.set(record, columns.map((column) => formatValue(column, column.value(record))));
  const totalsOf = (records: readonly BillRecord[]) => columns.map((column) => (column.kind === 'text' ? '' : formatValue(column, columnSum(column, records))));
  const groupTotals = new Map<RecordGroup, string[]>();
  if (grouping && options.groupSubtotals) for (const group of groups) groupTotals.set(group, totalsOf(group.records));
  const grandTotals = options.totalsRow ? totalsOf(kept) : null;

  // Page and column geometry.
  const [short, long] = PAPER[options.paper];
  const [pageWidth, pageHeight] = options.orientation === 'landscape' ? [long, short] : [short, long];
  const margin = clamp(options.margin, 5, 40, 12) * MM;
  const tableWidth = pageWidth - 2 * margin;
  const requested = clamp(options.fontSize, MIN_FONT_SIZE, 18, 8.5);
  const heads = columns.map((column) => cleanText(headerText(column, options.labels, options.headerStyle)));
  const emphasized = new Set(options.emphasizeColumns);
  const measures: ColumnMeasure[] = columns.map((column, index) => {
    const cellFont = emphasized.has(column.key) ? fonts.bold : bodyFont;
    let cell = 0;
    for (const row of cells.values()) cell = Math.max(cell, measure(cellFont, row[index] ?? ''));
    let total = 0;
    for (const row of [...groupTotals.values(), ...(grandTotals ? [grandTotals] : [])]) total = Math.max(total, measure(totalsFont, row[index] ?? ''));
    const words = (heads[index] ?? '').split(/\s+/).filter(Boolean);
    return {
      text: column.kind === 'text',
      grows: column.grows,
      cell,
      total,
      headerWord: Math.max(0, ...words.map((word) => measure(headFont, word))),
      headerWhole: measure(headFont, heads[index] ?? ''),
    };
  });
  const fit = fitColumns(measures, tableWidth, requested);
  const warnings = fit.warning ? [fit.warning] : [];
  const f = fit.size;
  const widths = fit.widths;
  const lefts: number[] = [];
  widths.reduce((x, width) => (lefts.push(x), x + width), margin);
  const pad = cellPadding(f);
  const headSize = 0.95 * f;
  const headLines = columns.map((_, index) => wrapWords(heads[index] ?? '', (widths[index] ?? 0) - 2 * pad, (text) => widthOf(headFont, text, headSize)));
  const headLineCount = Math.max(1, ...headLines.map((lines) => lines.length));
  const headStep = headSize * 1.18;
  const headHeight = headLineCount * headStep + 0.9 * f;
  const R = 1.42 * f + 2.6;

  // Text sizes, the footer band and the header's texts.
  const T = Math.max(12, 1.9 * f);
  const s = Math.max(6.5, 0.95 * f);
  const phi = Math.max(6, Math.min(8, 0.85 * f));
  const footerText = cleanText(options.footerText.trim());
  const footerShown = options.pageNumbers || options.showGenerated || footerText !== '';
  const bottom = pageHeight - margin - (footerShown ? phi + 12 : 0);
  const title = cleanText(options.title.trim() || DEFAULT_TITLE);
  const period = periodText(dataset.year, dataset.month, options.periodFormat);
  const shownTitle = options.titleUppercase ? upper(title) : title;
  const shownPeriod = options.titleUppercase ? upper(period) : period;
  const issue = options.showDates && dataset.issueDate ? dayText(dataset.issueDate) : '';
  const due = options.showDates && dataset.dueDate ? dayText(dataset.dueDate) : '';
  const excelDates = options.datesStyle === 'excel';
  const issueText = issue ? (excelDates ? `Data afișării :${issue}` : `Data afișării: ${issue}`) : '';
  const dueText = due ? (excelDates ? `Data scadentă:${due}` : `Scadență: ${due}`) : '';
  const logoImage = options.showLogo && input.logo ? await doc.embedPng(input.logo.bytes).catch(() => null) : null;

  let canvas: PageCanvas = undefined as unknown as PageCanvas;
  let y = 0;
  let caption = '';
  const pdfY = (top: number) => pageHeight - top;

  const draw = (text: string, x: number, baseline: number, size: number, font: PDFFont, color: RGB, align: 'left' | 'right' | 'center' = 'left') => {
    if (text === '') return;
    const width = widthOf(font, text, size);
    const left = align === 'right' ? x - width : align === 'center' ? x - width / 2 : x;
    canvas.text(text, left, baseline, size, font, color);
  };
  const band = (x: number, top: number, width: number, height: number, color: RGB, opacity: number) => {
    canvas.rect(x, top, width, height, color, opacity);
  };
  const hline = (x1: number, x2: number, top: number, thickness: number, color: RGB) => {
    canvas.line(x1, top, x2, top, thickness, color);
  };
  const vline = (x: number, top: number, height: number) => {
    canvas.line(x, top, x, top + height, 0.4, RULE);
  };

  const drawWatermark = () => {
    const text = upper(cleanText(options.watermarkText.trim() || DEFAULT_WATERMARK));
    const size = 0.13 * Math.min(pageWidth, pageHeight);
    const angle = 0.82 * Math.atan2(pageHeight, pageWidth);
    const width = widthOf(fonts.bold, text, size);
    const half = 0.35 * size;
    const x = pageWidth / 2 - Math.cos(angle) * (width / 2) + Math.sin(angle) * half;
    const yUp = pageHeight / 2 - Math.sin(angle) * (width / 2) - Math.cos(angle) * half;
    canvas.page.drawText(text, { x, y: yUp, size, font: fonts.bold, color: WATERMARK, opacity: 0.11, rotate: degrees((angle * 180) / Math.PI) });
  };

  const fullHeader = (): number => {
    const top = margin;
    const right = margin + tableWidth;
    const centred = options.headerLayout === 'centered';
    let lowest = top;
    let logoWidth = 0;
    if (logoImage) {
      const scale = Math.min((2.6 * T) / logoImage.height, (0.16 * tableWidth) / logoImage.width);
      logoWidth = logoImage.width * scale;
      const height = logoImage.height * scale;
      canvas.page.drawImage(logoImage, { x: margin, y: pdfY(top + height), width: logoWidth, height });
      lowest = Math.max(lowest, top + height);
    }
    const blockLeft = margin + (logoWidth > 0 ? logoWidth + 10 : 0);
    const blockWidth = Math.max(40, centred ? 0.32 * tableWidth - logoWidth : 0.55 * tableWidth);
    const block: { text: string; size: number; font: PDFFont; color: RGB }[] = [];
    if (options.showAssociation) {
      block.push({ text: cleanText(association.name), size: 1.35 * s, font: titleFont, color: TEXT });
      if (options.showCif && association.cif) block.push({ text: `CIF: ${cleanText(association.cif)}`, size: s, font: fonts.regular, color: SECONDARY });
      if (options.showAddress && association.address) block.push({ text: cleanText(association.address), size: s, font: fonts.regular, color: SECONDARY });
      if (options.showBank && association.iban) {
        const bank = association.bankName ? ` · ${association.bankName}` : '';
        block.push({ text: cleanText(`IBAN: ${association.iban}${bank}`), size: s, font: fonts.regular, color: SECONDARY });
      }
    }
    if (caption) block.push({ text: cleanText(caption), size: 1.3 * s, font: fonts.bold, color: accent });
    let baseline = top;
    block.forEach((line, index) => {
      baseline += index === 0 ? line.size : 1.32 * line.size;
      draw(fitText(line.text, blockWidth, (text) => widthOf(line.font, text, line.size)), blockLeft, baseline, line.size, line.font, line.color);
      lowest = Math.max(lowest, baseline + 0.3 * line.size);
    });

    type Line = { text: string; size: number; font: PDFFont; color: RGB; gap?: number };
    const titleLines: Line[] = [{ text: shownTitle, size: T, font: titleFont, color: accent }];
    const periodBold = centred && options.periodFormat === 'short';
    titleLines.push({ text: shownPeriod, size: 0.66 * T, font: periodBold ? fonts.bold : fonts.regular, color: periodBold ? TEXT : SECONDARY });
    const subtitle = cleanText(options.subtitle.trim());
    if (subtitle) titleLines.push({ text: subtitle, size: 1.05 * s, font: fonts.regular, color: SECONDARY });
    if (!centred) {
      if (options.dueProminent && dueText) {
        if (issueText) titleLines.push({ text: issueText, size: s, font: fonts.regular, color: SECONDARY });
        titleLines.push({ text: dueText, size: 1.7 * s, font: fonts.bold, color: accent, gap: 0.6 * s });
      } else {
        const dates = [issueText, dueText].filter(Boolean).join('   ');
        if (dates) titleLines.push({ text: dates, size: s, font: fonts.regular, color: SECONDARY });
      }
    }
    if (draft) titleLines.push({ text: DRAFT_LINE, size: s, font: fonts.bold, color: DRAFT_RED });
    baseline = top;
    titleLines.forEach((line, index) => {
      baseline += (index === 0 ? line.size : 1.32 * line.size) + (line.gap ?? 0);
      if (centred) draw(line.text, margin + tableWidth / 2, baseline, line.size, line.font, line.color, 'center');
      else draw(line.text, right, baseline, line.size, line.font, line.color, 'right');
      lowest = Math.max(lowest, baseline + 0.3 * line.size);
    });
    if (centred) {
      const dateLines: Line[] = [];
      const dateFont = excelDates ? fonts.bold : fonts.regular;
      const dateColor = excelDates ? TEXT : SECONDARY;
      if (issueText) dateLines.push({ text: issueText, size: s, font: dateFont, color: dateColor });
      if (dueText) {
        dateLines.push(
          options.dueProminent ? { text: dueText, size: 1.7 * s, font: fonts.bold, color: accent } : { text: dueText, size: s, font: dateFont, color: dateColor },
        );
      }
      baseline = top;
      dateLines.forEach((line, index) => {
        baseline += index === 0 ? s : 1.4 * line.size;
        draw(line.text, right, baseline, line.size, line.font, line.color, 'right');
        lowest = Math.max(lowest, baseline + 0.3 * line.size);
      });
    }
    const ruleAt = lowest + 0.65 * f;
    hline(margin, right, ruleAt, 0.8, RULE);
    return ruleAt + 0.95 * f;
  };

  const shortHeader = (): number => {
    if (!options.repeatTitle) return margin;
    const parts = [options.showAssociation ? cleanText(association.name) : '', shownTitle, shownPeriod, cleanText(caption), draft ? DEFAULT_WATERMARK : ''];
    const line = parts.filter(Boolean).join(' · ');
    draw(fitText(line, tableWidth, (text) => widthOf(titleFont, text, s)), margin, margin + s, s, titleFont, SECONDARY);
    return margin + 1.6 * s + 0.5 * f;
  };

  const tableHeader = () => {
    const top = y;
    if (!options.noFills) band(margin, top, tableWidth, headHeight, accent, 0.12);
    columns.forEach((column, index) => {
      const lines = headLines[index] ?? [];
      const x = lefts[index] ?? margin;
      const width = widths[index] ?? 0;
      const offset = ((headLineCount - lines.length) * headStep) / 2;
      lines.forEach((text, line) => {
        const baseline = top + 0.45 * f + offset + line * headStep + 0.8 * headSize;
        if (options.numAlign === 'center') draw(text, x + width / 2, baseline, headSize, headFont, TEXT, 'center');
        else if (column.kind === 'text') draw(text, x + pad, baseline, headSize, headFont, TEXT);
        else draw(text, x + width - pad, baseline, headSize, headFont, TEXT, 'right');
      });
    });
    hline(margin, margin + tableWidth, top, options.grid === 'none' ? 0.6 : 1, SECONDARY);
    hline(margin, margin + tableWidth, top + headHeight, 1, SECONDARY);
    if (options.grid === 'all') for (const x of [...lefts, margin + tableWidth]) vline(x, top, headHeight);
    y = top + headHeight;
  };

  const newPage = (full: boolean, withTable: boolean) => {
    canvas = pageCanvas(doc, doc.addPage([pageWidth, pageHeight]));
    if (draft && options.watermark) drawWatermark();
    y = full ? fullHeader() : shortHeader();
    if (withTable) tableHeader();
  };
  const ensure = (height: number) => {
    if (y + height > bottom) newPage(false, true);
  };

  const cellText = (text: string, index: number, font: PDFFont, baseline: number) => {
    const x = lefts[index] ?? margin;
    const width = widths[index] ?? 0;
    const shown = fitText(text, width - 2 * pad, (value) => widthOf(font, value, f));
    const column = columns[index];
    if (column?.kind === 'text') draw(shown, x + pad, baseline, f, font, TEXT);
    else if (options.numAlign === 'center') draw(shown, x + width / 2, baseline, f, font, TEXT, 'center');
    else draw(shown, x + width - pad, baseline, f, font, TEXT, 'right');
  };
  const baselineIn = (top: number, height: number) => top + height - ((height - f) / 2 + 0.2 * f);

  const bodyRow = (record: BillRecord, shaded: boolean) => {
    ensure(R);
    const top = y;
    if (shaded) band(margin, top, tableWidth, R, ZEBRA, 0.075);
    columns.forEach((column, index) => {
      if (emphasized.has(column.key) && !options.noFills) band(lefts[index] ?? margin, top, widths[index] ?? 0, R, accent, 0.07);
    });
    const row = cells.get(record) ?? [];
    const baseline = baselineIn(top, R);
    columns.forEach((column, index) => cellText(row[index] ?? '', index, emphasized.has(column.key) ? fonts.bold : bodyFont, baseline));
    if (options.grid !== 'none') hline(margin, margin + tableWidth, top + R, 0.35, RULE);
    if (options.grid === 'all') for (const x of [...lefts, margin + tableWidth]) vline(x, top, R);
    y = top + R;
  };

  const totalsRow = (label: string, totals: readonly string[], opacity: number) => {
    ensure(R);
    const top = y;
    if (!options.noFills) band(margin, top, tableWidth, R, accent, opacity);
    hline(margin, margin + tableWidth, top, 0.9, SECONDARY);
    const baseline = baselineIn(top, R);
    // The label may run over the empty cells that follow the first column.
    let span = 0;
    if (columns[0]?.kind === 'text') {
      span = 1;
      while (span < columns.length && (totals[span] ?? '') === '') span++;
      const room = (lefts[span - 1] ?? margin) + (widths[span - 1] ?? 0) - margin - 2 * pad;
      const fits = (text: string) => widthOf(totalsFont, text, f) <= room;
      const text = cleanText(label);
      const shown = fits(text) ? text : fits(`${text.slice(0, 3)}.`) ? `${text.slice(0, 3)}.` : fits(text.slice(0, 1)) ? text.slice(0, 1) : fitText(text, room, (value) => widthOf(totalsFont, value, f));
      draw(shown, margin + pad, baseline, f, totalsFont, TEXT);
    }
    columns.forEach((_, index) => {
      if (index >= span) cellText(totals[index] ?? '', index, totalsFont, baseline);
    });
    if (options.grid !== 'none') hline(margin, margin + tableWidth, top + R, 0.35, RULE);
    if (options.grid === 'all') {
      vline(margin, top, R);
      for (let index = Math.max(1, span); index < columns.length; index++) vline(lefts[index] ?? margin, top, R);
      vline(margin + tableWidth, top, R);
    }
    y = top + R;
  };

  const groupHeaderRow = (group: RecordGroup) => {
    const height = 1.15 * R;
    const top = y;
    if (!options.noFills) band(margin, top, tableWidth, height, accent, 0.09);
    const count = group.records.length;
    const text = `${group.title} · ${count} ${count === 1 ? 'apartament' : 'apartamente'}`;
    draw(cleanText(text), margin + pad, baselineIn(top, height), 1.05 * f, headFont, TEXT);
    if (options.grid !== 'none') hline(margin, margin + tableWidth, top + height, 0.35, RULE);
    y = top + height;
  };

  const roles = [...options.signOrder, ...SIGN_ROLES.filter((role) => !options.signOrder.includes(role))].filter(
    (role, index, list) => list.indexOf(role) === index && options[ROLE_SWITCH[role]] === true,
  );
  // Only the signatures that print are embedded: a stored scan of a role switched off would only weigh down the file.
  const signatureImages = new Map<SignRole, PDFImage>();
  for (const role of roles) {
    const image = await embedSignature(doc, input.signatures?.[role]);
    if (image) signatureImages.set(role, image);
  }

  const signatureBlock = () => {
    if (roles.length === 0) return;
    if (y + 2.4 * f + 2 * s + 46 > bottom) newPage(false, false);
    const top = y + 2.4 * f;
    const baseline = top + s;
    const share = tableWidth / roles.length;
    roles.forEach((role, index) => {
      const inner = 0.12 * share;
      const left = margin + index * share + inner;
      const width = share - 2 * inner;
      const signer = options.signers[role];
      const label = cleanText(signer?.label?.trim() || ROLE_LABELS[role]);
      draw(fitText(label, width, (text) => widthOf(fonts.bold, text, s)), left, baseline, s, fonts.bold, TEXT);
      const lineAt = baseline + 32;
      hline(left, left + width, lineAt, 0.6, SECONDARY);
      const image = signatureImages.get(role);
      const name = cleanText(signer?.name?.trim() ?? '');
      if (image) {
        const scale = Math.min(28 / image.height, width / image.width);
        const imageWidth = image.width * scale;
        canvas.page.drawImage(image, { x: left, y: pdfY(lineAt + image.height * scale), width: imageWidth, height: image.height * scale });
        draw('semnat digital', left + imageWidth + 4, lineAt + s, 0.7 * s, fonts.regular, SECONDARY);
        if (name) draw(fitText(name, width, (text) => widthOf(fonts.regular, text, s)), left, lineAt + 28 + 1.15 * s, s, fonts.regular, TEXT);
      } else if (name) {
        draw(fitText(name, width, (text) => widthOf(fonts.regular, text, s)), left, lineAt + 1.15 * s, s, fonts.regular, TEXT);
      } else {
        draw('nume, semnătură', left, lineAt + 1.1 * s, 0.8 * s, fonts.regular, SECONDARY);
      }
    });
    y = top + 46 + (signatureImages.size > 0 ? 28 : 0);
  };

  const note = () => {
    const text = cleanText(options.note.trim());
    if (!text) return;
    const lines = wrapWords(text, tableWidth, (value) => widthOf(fonts.regular, value, s));
    const height = 1.2 * f + lines.length * 1.35 * s;
    if (y + height > bottom) newPage(false, false);
    let baseline = y + 1.2 * f;
    for (const line of lines) {
      baseline += 1.35 * s;
      draw(line, margin, baseline, s, fonts.regular, SECONDARY);
    }
    y = baseline + 0.4 * s;
  };

  const postingRecord = () => {
    const height = 9.5 * s;
    if (y + 1.2 * f + height > bottom) newPage(false, false);
    const top = y + 1.2 * f;
    canvas.page.drawRectangle({ x: margin, y: pdfY(top + height), width: tableWidth, height, borderColor: SECONDARY, borderWidth: 0.6 });
    const inset = 1.2 * s;
    let baseline = top + 1.6 * s;
    draw('PROCES-VERBAL DE AFIȘARE', margin + inset, baseline, 1.1 * s, fonts.bold, TEXT);
    const sentence = `Lista de plată aferentă lunii ${period.toLocaleLowerCase('ro')} a fost afișată la avizierul asociației în data de ____________________, ora ________, și a rămas afișată până la data de ____________________.`;
    for (const line of wrapWords(sentence, tableWidth - 2 * inset, (value) => widthOf(fonts.regular, value, s))) {
      baseline += 1.4 * s;
      draw(line, margin + inset, baseline, s, fonts.regular, TEXT);
    }
    const last = top + height - 1.4 * s;
    draw('Afișat de (nume, semnătură): ______________________', margin + inset, last, s, fonts.regular, TEXT);
    draw('Martor (nume, semnătură): ______________________', margin + tableWidth / 2 + inset / 2, last, s, fonts.regular, TEXT);
    y = top + height;
  };

  // The document.
  const firstGroup = groups[0];
  caption = groupPages && firstGroup ? groupCaption(firstGroup, options.groupBy) : '';
  newPage(true, kept.length > 0);
  if (kept.length === 0) {
    draw(NO_RECORDS_MESSAGE, margin, y + 1.1 * f, 1.1 * f, fonts.regular, SECONDARY);
  }
  groups.forEach((group, index) => {
    if (grouping && index > 0) {
      if (pagePerGroup) {
        caption = groupPages ? groupCaption(group, options.groupBy) : '';
        newPage(groupPages, true);
      } else if (bottom - y < 1.15 * R + 2 * R + 4) {
        newPage(false, true);
      } else {
        y += 0.5 * f;
        if (bottom - y < 3.4 * R) newPage(false, true);
      }
    }
    if (grouping && !groupPages) {
      ensure(1.15 * R);
      groupHeaderRow(group);
    }
    group.records.forEach((record, row) => bodyRow(record, options.zebra && row % 2 === 1));
    const totals = groupTotals.get(group);
    if (totals) totalsRow(`Total ${group.title.toLocaleLowerCase('ro')}`, totals, 0.12);
    if (groupPages) signatureBlock();
  });
  if (grandTotals && kept.length > 0) {
    if (grouping) y += 0.4 * f;
    caption = '';
    totalsRow(options.totalLabel.trim() || 'TOTAL GENERAL', grandTotals, 0.2);
  }
  note();
  if (!groupPages) signatureBlock();
  if (options.postingRecord && kept.length > 0) postingRecord();

  // Footers, once the page count is known.
  const pages = doc.getPages();
  if (footerShown) {
    const generated = options.showGenerated ? `Generat la ${timestampText(input.now ?? new Date())}` : '';
    pages.forEach((current, index) => {
      canvas = pageCanvas(doc, current);
      const baseline = pageHeight - margin - 2;
      hline(margin, margin + tableWidth, baseline - phi - 4, 0.4, RULE);
      if (footerText) draw(fitText(footerText, 0.45 * tableWidth, (text) => widthOf(fonts.regular, text, phi)), margin, baseline, phi, fonts.regular, SECONDARY);
      draw(generated, margin + tableWidth / 2, baseline, phi, fonts.regular, SECONDARY, 'center');
      if (options.pageNumbers) draw(`Pagina ${index + 1} / ${pages.length}`, margin + tableWidth, baseline, phi, fonts.regular, SECONDARY, 'right');
    });
  }

  doc.setTitle(`${title} — ${period}${draft ? ' (de verificat)' : ''}`);
  doc.setCreator('Treplinor');
  doc.setProducer('Treplinor');
  const bytes = await doc.save();
  return { bytes, pages: pages.length, warnings, rows: kept.length };
}
