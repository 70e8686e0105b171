import { PDFDocument, rgb, type PDFFont, type PDFImage, type RGB } from 'pdf-lib';
import { MONTH_NAMES } from '../core/dates';
import { placeLabel } from '../core/text';
import type { AssociationBlock } from './associationBlock';
import type { BillDataset, BillRecord } from './billDataset';
import { FONT_FAILED_MESSAGE, parseAccent } from './buildBillsPdf';
import { cachedPdfFont, type FontLoader } from './fontCache';
import type { LogoImage } from './loadLogo';
import { pageCanvas, type PageCanvas } from './pageCanvas';
import { cleanText, dayText, fitText, formatScaled, wrapWords } from './pdfText';
import { quickFontkit } from './quickFontkit';
import { selectSlipRecords, slipScale, type SlipOptions } from './slipOptions';

/** Apartment id → the address where its bill can be paid online. */
export type PayLinks = Readonly<Record<string, string>>;

export interface BuildSlipsPdfInput {
  dataset: BillDataset;
  association: AssociationBlock;
  options: SlipOptions;
  logo?: LogoImage | null;
  payLinks?: PayLinks;
  /** Where the font files come from; the app's own assets by default. */
  fonts?: FontLoader;
}

export interface BuiltSlips {
  bytes: Uint8Array;
  pages: number;
  slips: number;
  warnings: string[];
}

export const NO_SLIPS_MESSAGE = 'Niciun apartament nu corespunde filtrelor alese.';
export const PAPERLESS_INVITATION =
  'Fluturași doar online: poți primi situația individuală în format electronic, fără hârtie. Activează opțiunea din aplicația Treplinor, la Setările mele → Fluturași. Mulțumim!';

const PAGE_WIDTH = 595.28;
const PAGE_HEIGHT = 841.89;
const MM = 72 / 25.4;

const TEXT = rgb(0.1, 0.1, 0.12);
const SECONDARY = rgb(0.38, 0.4, 0.44);
const RULE = rgb(0.72, 0.74, 0.78);
const DASH = '—';

interface Fonts {
  regular: PDFFont;
  bold: PDFFont;
}

/** Money in bani, always "1.234,56"; under half a ban is "0,00". */
export function slipMoney(bani: number): string {
  return formatScaled(Math.abs(bani) < 0.5 ? 0 : bani, 2, 2, 'ro');
}

/** Thousandths as "3,00" for whole numbers, else up to three decimals without trailing zeros; "—" for none. */
export function slipQuantity(thousandths: number | null): string {
  if (thousandths === null) return DASH;
  const full = formatScaled(thousandths, 3, 3, 'ro');
  const [whole, fraction = ''] = full.split(',');
  const trimmed = fraction.replace(/0+$/, '');
  return trimmed === '' ? `${whole},00` : `${whole},${trimmed}`;
}

/** "25 martie 2026" from an ISO date; what is not a date stays as it came. */
export function longDayText(iso: string): string {
  const match = /^(\d{4})-(\d{2})-(\d{2})/.exec(iso.trim());
  if (!match) return iso.trim() || DASH;
  const name = MONTH_NAMES[Number(match[2]) - 1];
  return name ? `${Number(match[3])} ${name.toLocaleLowerCase('ro')} ${match[1]}` : iso.trim();
}

function payLinkOf(payLinks: PayLinks | undefined, record: BillRecord): string {
  if (!payLinks || record.apartment_id === '') return '';
  const url = payLinks[String(record.apartment_id)];
  return typeof url === 'string' ? url.trim() : '';
}

/** The slip's item lines: the month's categories in the dataset's order, then the funds and the debts. */
export function slipItems(dataset: BillDataset, record: BillRecord): { label: string; amount: number }[] {
  const items: { label: string; amount: number }[] = [];
  for (const category of dataset.categories) {
    const amount = record.cats[category] ?? 0;
    if (Math.abs(amount) >= 0.5) items.push({ label: category, amount });
  }
  const extra: [string, number][] = [
    ['Fond de reparații', record.repairFund],
    ['Fond de rulment', record.rollingFund],
    ['Restanță (din lunile anterioare)', record.carried],
    ['Penalizări', record.penalties],
  ];
  for (const [label, amount] of extra) if (Math.abs(amount) >= 0.5) items.push({ label, amount });
  return items;
}

async function embedFonts(doc: PDFDocument, load: FontLoader): Promise<Fonts> {
  let files: Uint8Array[];
  try {
    files = await Promise.all([load('Inter', 'regular'), load('Inter', 'bold')]);
  } catch {
    throw new Error(FONT_FAILED_MESSAGE);
  }
  // Whole fonts, as on the payment list: text copied out of the PDF keeps every glyph.
  const [regular, bold] = await Promise.all(files.map((bytes) => doc.embedFont(bytes, { subset: false })));
  return { regular: regular as PDFFont, bold: bold as PDFFont };
}

/** The month's payment slips (two or one to a page) or individual statements, as a PDF: a pure function of its inputs. */
export async function buildSlipsPdf(input: BuildSlipsPdfInput): Promise<BuiltSlips> {
  const { dataset, association, options, payLinks } = input;
  const records = selectSlipRecords(dataset, options);
  // A file without a slip would be printed and handed out as if it were the month's slips.
  if (records.length === 0) throw new Error(NO_SLIPS_MESSAGE);

  const doc = await PDFDocument.create();
  doc.registerFontkit(quickFontkit);
  const fonts = await embedFonts(doc, input.fonts ?? cachedPdfFont);
  const logo = input.logo ? await doc.embedPng(input.logo.bytes).catch(() => null) : null;
  const k = slipScale(options.fontSize);
  const accent = parseAccent(options.accent);
  const titleFont = options.boldTitle ? fonts.bold : fonts.regular;
  const totalFont = options.boldTotal ? fonts.bold : fonts.regular;
  const month = MONTH_NAMES[dataset.month - 1] ?? String(dataset.month);
  const period = `${month} ${dataset.year}`;
  // Widths at size 1 per font: the same labels and amounts are measured on every slip.
  const widths = new Map<PDFFont, Map<string, number>>();
  const widthOf = (font: PDFFont, text: string, size: number) => {
    if (text === '') return 0;
    let known = widths.get(font);
    if (!known) widths.set(font, (known = new Map()));
    let width = known.get(text);
    if (width === undefined) known.set(text, (width = font.widthOfTextAtSize(text, 1)));
    return width * size;
  };

  let canvas: PageCanvas = undefined as unknown as PageCanvas;
  const draw = (text: string, x: number, baseline: number, size: number, font: PDFFont, color: RGB, align: 'left' | 'right' | 'center' = 'left') => {
    const clean = cleanText(text);
    if (clean === '') return;
    const width = widthOf(font, clean, size);
    canvas.text(clean, align === 'right' ? x - width : align === 'center' ? x - width / 2 : x, baseline, size, font, color);
  };
  const fit = (text: string, width: number, size: number, font: PDFFont) => fitText(cleanText(text), width, (value) => widthOf(font, value, size));
  const drawLogo = (image: PDFImage, x: number, top: number, maxHeight: number, maxWidth: number): number => {
    const scale = Math.min(maxHeight / image.height, maxWidth / image.width);
    const width = image.width * scale;
    const height = image.height * scale;
    canvas.page.drawImage(image, { x, y: PAGE_HEIGHT - top - height, width, height });
    return width;
  };

  if (options.layout === 'individual') {
    for (const record of records) {
      canvas = pageCanvas(doc, doc.addPage([PAGE_WIDTH, PAGE_HEIGHT]));
      drawStatement(record);
    }
  } else {
    const margin = 14 * MM;
    const gap = 8 * MM;
    const perPage = options.perPage === 1 ? 1 : 2;
    const slipHeight = (PAGE_HEIGHT - 2 * margin - (perPage === 2 ? gap : 0)) / perPage;
    records.forEach((record, index) => {
      const slot = index % perPage;
      if (slot === 0) canvas = pageCanvas(doc, doc.addPage([PAGE_WIDTH, PAGE_HEIGHT]));
      drawSlip(record, margin, margin + slot * (slipHeight + gap), slipHeight);
    });
  }

  function drawSlip(record: BillRecord, margin: number, top: number, height: number) {
    const left = margin;
    const right = PAGE_WIDTH - margin;
    const bottom = top + height;

    // The association at the left, the slip's title and month at the right.
    const logoWidth = logo ? drawLogo(logo, left, top, 20 * k, 60 * k) : 0;
    const textLeft = left + (logoWidth > 0 ? logoWidth + 8 : 0);
    draw(fit(association.name, 0.55 * PAGE_WIDTH, 9.5 * k, fonts.bold), textLeft, top + 9.5 * k, 9.5 * k, fonts.bold, TEXT);
    const idLine = [association.cif ? `CIF ${association.cif}` : '', association.address].filter(Boolean).join(' · ');
    draw(fit(idLine, 0.55 * PAGE_WIDTH, 7 * k, fonts.regular), textLeft, top + 9.5 * k + 10 * k, 7 * k, fonts.regular, SECONDARY);
    draw('FLUTURAȘ DE PLATĂ', right, top + 24, 12 * k, titleFont, accent, 'right');
    draw(period, right, top + 36, 9 * k, fonts.regular, SECONDARY, 'right');

    // Whose slip it is.
    const ruleAt = Math.max(top + 36, top + 20 * k) + 8;
    canvas.line(left, ruleAt, right, ruleAt, 0.6, RULE);
    const place = [record.building, record.staircase ? placeLabel('Scara', record.staircase) : '']
      .filter(Boolean)
      .join(' · ');
    let baseline = ruleAt + 14 * k;
    draw(fit(`Apartament ${record.apartment}${place ? ` · ${place}` : ''}`, right - left, 11 * k, fonts.bold), left, baseline, 11 * k, fonts.bold, TEXT);
    baseline += 12 * k;
    draw(fit(record.owner, right - left, 9 * k, fonts.regular), left, baseline, 9 * k, fonts.regular, TEXT);
    baseline += 11 * k;
    const facts = [`Scadență: ${dataset.dueDate ? dayText(dataset.dueDate) : DASH}`];
    if (record.persons !== null) facts.push(`${record.persons} ${record.persons === 1 ? 'persoană' : 'persoane'}`);
    if (record.surface !== null) facts.push(`${String(record.surface).replace('.', ',')} mp`);
    draw(facts.join('   ·   '), left, baseline, 8 * k, fonts.regular, SECONDARY);

    // As many item lines as fit above the total block; the rest are on the payment list.
    const pitch = 11 * k;
    const itemsTop = baseline + 4;
    const items = slipItems(dataset, record);
    const room = Math.max(0, Math.floor((bottom - itemsTop - 52) / pitch));
    const shown = items.length <= room ? items : items.slice(0, Math.max(0, room - 1));
    let line = itemsTop;
    for (const item of shown) {
      line += pitch;
      const amount = slipMoney(item.amount);
      const amountWidth = widthOf(fonts.regular, amount, 8.5 * k);
      draw(fit(item.label, right - left - amountWidth - 12, 8.5 * k, fonts.regular), left, line, 8.5 * k, fonts.regular, SECONDARY);
      draw(amount, right, line, 8.5 * k, fonts.regular, TEXT, 'right');
    }
    if (shown.length < items.length) {
      line += pitch;
      draw(`… și alte ${items.length - shown.length} poziții (vezi lista de plată)`, left, line, 7.5 * k, fonts.regular, SECONDARY);
    }

    // The total, the ways to pay and the cutting line.
    const block = bottom - 30;
    canvas.line(left, block - 12 - 8.5 * k, right, block - 12 - 8.5 * k, 0.6, RULE);
    draw('TOTAL DE ACHITAT', left, block - 2, 8.5 * k, totalFont, accent);
    draw(`${slipMoney(record.payable)} lei`, right, block + 4, 15 * k, totalFont, accent, 'right');
    let below = block + 4;
    const link = payLinkOf(payLinks, record);
    if (link) {
      below += 9 * k;
      draw(fit(`Plătește online: ${link}`, right - left, 7 * k, fonts.regular), left, below, 7 * k, fonts.regular, TEXT);
    }
    if (association.iban) {
      below += 8.5 * k;
      const bank = association.bankName ? ` · ${association.bankName}` : '';
      draw(fit(`Plată prin transfer: IBAN ${association.iban}${bank}`, right - left, 6.8 * k, fonts.regular), left, below, 6.8 * k, fonts.regular, SECONDARY);
    }
    canvas.page.drawLine({
      start: { x: left, y: PAGE_HEIGHT - (bottom - 4) },
      end: { x: right, y: PAGE_HEIGHT - (bottom - 4) },
      thickness: 0.5,
      color: RULE,
      dashArray: [4, 3],
    });
  }

  function drawStatement(record: BillRecord) {
    const margin = 16 * MM;
    const W = PAGE_WIDTH - 2 * margin;
    const left = margin;
    const right = margin + W;
    const bottom = PAGE_HEIGHT - margin;

    // Header: the association at the left, the owner and the apartment's address at the right.
    const logoWidth = logo ? drawLogo(logo, left, margin, 34 * k, 110 * k) : 0;
    const textLeft = left + (logoWidth > 0 ? logoWidth + 10 : 0);
    draw(fit(association.name, 0.45 * W, 11 * k, fonts.bold), textLeft, margin + 11 * k, 11 * k, fonts.bold, TEXT);
    if (association.cif) draw(`CIF: ${association.cif}`, textLeft, margin + 23 * k, 8 * k, fonts.regular, SECONDARY);
    draw(fit(`Proprietar: ${record.owner || DASH}`, 0.52 * W, 9 * k, fonts.bold), right, margin + 9 * k, 9 * k, fonts.bold, TEXT, 'right');
    const address = [association.address, record.building, record.staircase ? `sc. ${record.staircase}` : '', record.apartment ? `ap. ${record.apartment}` : '']
      .filter(Boolean)
      .join(', ');
    draw(fit(address, 0.52 * W, 8 * k, fonts.regular), right, margin + 21 * k, 8 * k, fonts.regular, SECONDARY, 'right');

    // The title band.
    const bandTop = margin + Math.max(34 * k, 26 * k) + 12;
    const bandHeight = 34;
    canvas.rect(left, bandTop, W, bandHeight, accent, 0.08);
    canvas.page.drawRectangle({ x: left, y: PAGE_HEIGHT - bandTop - bandHeight, width: W, height: bandHeight, borderColor: accent, borderWidth: 0.6 });
    const title = `SITUAȚIE INDIVIDUALĂ ${period.toLocaleUpperCase('ro')}`;
    draw(title, left + W / 2, bandTop + bandHeight / 2 + 5 * k, 14 * k, fonts.bold, accent, 'center');

    let y = bandTop + bandHeight + 16;
    draw(`Dată emitere: ${longDayText(dataset.issueDate)}`, left, y, 8.5 * k, fonts.regular, SECONDARY);
    draw(`Dată scadență: ${longDayText(dataset.dueDate)}`, right, y, 8.5 * k, fonts.bold, TEXT, 'right');
    y += 18;

    // Two tables side by side: what the apartment pays for, and the association's invoices behind it.
    const servicesWidth = 0.66 * W;
    const invoicesLeft = left + servicesWidth + 0.02 * W;
    const invoicesWidth = right - invoicesLeft;
    const serviceShares = [0.36, 0.12, 0.14, 0.19, 0.19];
    const invoiceShares = [0.64, 0.36];
    const edges = (start: number, width: number, shares: number[]) => {
      const out = [start];
      for (const share of shares) out.push((out[out.length - 1] ?? start) + share * width);
      return out;
    };
    const sx = edges(left, servicesWidth, serviceShares);
    const ix = edges(invoicesLeft, invoicesWidth, invoiceShares);
    const small = 7.5 * k;
    draw('Servicii pe apartament', left + servicesWidth / 2, y, small, fonts.regular, SECONDARY, 'center');
    draw('Cheltuieli asociație', invoicesLeft + invoicesWidth / 2, y, small, fonts.regular, SECONDARY, 'center');
    y += 13 * k;
    const headers = (x: number[], titles: string[]) =>
      titles.forEach((text, index) => {
        const from = x[index] ?? left;
        const to = x[index + 1] ?? right;
        if (index === 0) draw(fit(text, to - from - 3, small, fonts.bold), from + 3, y, small, fonts.bold, TEXT);
        else draw(fit(text, to - from - 2, small, fonts.bold), (from + to) / 2, y, small, fonts.bold, TEXT, 'center');
      });
    headers(sx, ['Serviciu', 'Cantitate', 'U.M.', 'Preț unitar', 'Total lei']);
    headers(ix, ['Serie și nr. factură', 'Total lei']);
    y += 5;
    canvas.line(left, y, left + servicesWidth, y, 0.8, SECONDARY);
    canvas.line(invoicesLeft, y, right, y, 0.8, SECONDARY);

    const lines = record.lines.filter((line) => Math.abs(line.amount) >= 0.5);
    const rows =
      lines.length > 0
        ? lines.map((line) => ({
            service: line.category,
            quantity: slipQuantity(line.quantity),
            unit: line.unit || DASH,
            price: line.unitPrice === null ? DASH : slipMoney(Math.round(line.unitPrice * 100)),
            amount: slipMoney(line.amount),
            invoice: line.invoice || DASH,
            invoiceTotal: line.invoiceTotal === null ? DASH : slipMoney(line.invoiceTotal),
          }))
        : dataset.categories
            .filter((category) => Math.abs(record.cats[category] ?? 0) >= 0.5)
            .map((category) => ({ service: category, quantity: DASH, unit: DASH, price: DASH, amount: slipMoney(record.cats[category] ?? 0), invoice: DASH, invoiceTotal: DASH }));
    const summary: [string, number][] = [
      ['Luna curentă', record.expenses],
      ['Restanța întreținere', record.carried],
      ['Penalizări', record.penalties],
      ['Fond reparații', record.repairFund],
      ['Fond rulment', record.rollingFund],
    ];
    // A long statement keeps the rows that fit above the summary at the smallest row height; the rest are on the list.
    const room = Math.floor((bottom - y - 150) / 11) - summary.length - 1;
    const shownRows = rows.length <= room ? rows : rows.slice(0, Math.max(0, room - 1));
    const hidden = rows.length - shownRows.length;
    const tableRows = shownRows.length + (hidden > 0 ? 1 : 0);
    const rowHeight = Math.min(20, Math.max(11, (bottom - y - 150) / (tableRows + summary.length + 1)));
    const cell = 8 * k;
    const baselineIn = (top: number) => top + rowHeight / 2 + 0.35 * cell;
    const cellText = (text: string, from: number, to: number, align: 'left' | 'center' | 'right', font: PDFFont, size = cell) => {
      const shown = fit(text, to - from - 6, size, font);
      const x = align === 'left' ? from + 3 : align === 'right' ? to - 3 : (from + to) / 2;
      draw(shown, x, baselineIn(y), size, font, TEXT, align);
    };
    const at = (x: number[], index: number) => x[index] ?? left;
    for (const row of shownRows) {
      cellText(row.service, at(sx, 0), at(sx, 1), 'left', fonts.bold);
      cellText(row.quantity, at(sx, 1), at(sx, 2), 'center', fonts.regular);
      cellText(row.unit, at(sx, 2), at(sx, 3), 'center', fonts.regular);
      cellText(row.price, at(sx, 3), at(sx, 4), 'center', fonts.regular);
      cellText(row.amount, at(sx, 4), at(sx, 5), 'right', fonts.regular);
      cellText(row.invoice, at(ix, 0), at(ix, 1), 'center', fonts.regular);
      cellText(row.invoiceTotal, at(ix, 1), at(ix, 2), 'right', fonts.regular);
      y += rowHeight;
      canvas.line(left, y, left + servicesWidth, y, 0.3, RULE);
      canvas.line(invoicesLeft, y, right, y, 0.3, RULE);
    }
    if (hidden > 0) {
      draw(`… și alte ${hidden} poziții (vezi lista de plată)`, at(sx, 0) + 3, baselineIn(y), small, fonts.regular, SECONDARY);
      y += rowHeight;
      canvas.line(left, y, left + servicesWidth, y, 0.3, RULE);
    }
    for (const [label, amount] of summary) {
      cellText(label, at(sx, 0), at(sx, 4), 'left', fonts.bold);
      cellText(slipMoney(amount), at(sx, 4), at(sx, 5), 'right', fonts.bold);
      y += rowHeight;
      canvas.line(left, y, left + servicesWidth, y, 0.3, RULE);
    }
    canvas.rect(left, y, servicesWidth, rowHeight, accent, 0.12);
    draw('Total general:', at(sx, 4) - 4, baselineIn(y), 9 * k, fonts.bold, TEXT, 'right');
    draw(slipMoney(record.payable), at(sx, 5) - 3, baselineIn(y), 10 * k, fonts.bold, accent, 'right');
    y += rowHeight;
    canvas.line(left, y, left + servicesWidth, y, 0.3, RULE);
    y += 14;

    // Owners who still get paper are told they need not.
    if (!record.paperless) {
      const size = 7.5 * k;
      const wrapped = wrapWords(PAPERLESS_INVITATION, W - 16, (value) => widthOf(fonts.regular, value, size));
      const boxHeight = wrapped.length * 1.4 * size + 10;
      canvas.rect(left, y, W, boxHeight, accent, 0.07);
      wrapped.forEach((text, index) => draw(text, left + 8, y + 5 + (index + 1) * 1.4 * size - 0.3 * size, size, fonts.regular, TEXT));
      y += boxHeight + 14;
    }

    // How to pay.
    const size = 8.5 * k;
    y += size;
    draw('Puteți plăti prin următoarele metode:', left, y, size, fonts.bold, TEXT);
    const ways: string[] = [];
    if (association.iban) ways.push(`Transfer bancar: IBAN ${association.iban}${association.bankName ? ` · ${association.bankName}` : ''}`);
    const link = payLinkOf(payLinks, record);
    if (link) ways.push(`Online, cu cardul: ${link}`);
    ways.push(`Beneficiar: ${association.name}`);
    for (const way of ways) {
      y += 1.5 * size;
      draw(fit(way, W, size, fonts.regular), left, y, size, fonts.regular, SECONDARY);
    }

    // Footer.
    canvas.line(left, bottom - 14, right, bottom - 14, 0.4, RULE);
    const footer = [association.name, association.cif ? `CIF ${association.cif}` : '', association.address].filter(Boolean).join(' · ');
    draw(fit(footer, W, 7.5 * k, fonts.regular), left + W / 2, bottom - 3, 7.5 * k, fonts.regular, SECONDARY, 'center');
  }

  doc.setTitle(`${options.layout === 'individual' ? 'Situație individuală' : 'Fluturași de plată'} — ${period}`);
  doc.setCreator('Treplinor');
  doc.setProducer('Treplinor');
  const bytes = await doc.save();
  return { bytes, pages: doc.getPageCount(), slips: records.length, warnings: [] };
}
