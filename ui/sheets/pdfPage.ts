import { PDFDocument } from 'pdf-lib';

/** One page (1-based) of a PDF as a PDF of its own, so a viewer shows just that page; a page past the end gives the last. */
export async function pdfPage(bytes: Uint8Array, page: number): Promise<Uint8Array> {
  const source = await PDFDocument.load(bytes, { ignoreEncryption: true });
  const count = source.getPageCount();
  if (count === 0) throw new Error('Documentul nu are pagini.');
  const index = Math.min(Math.max(1, Math.round(page)), count) - 1;
  const single = await PDFDocument.create();
  const [copied] = await single.copyPages(source, [index]);
  if (copied) single.addPage(copied);
  return single.save();
}
