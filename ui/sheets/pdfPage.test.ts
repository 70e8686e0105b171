import { describe, expect, it } from 'vitest';
import { PDFDocument } from 'pdf-lib';
import { pdfPage } from './pdfPage';

describe('pdfPage', () => {
  it('keeps only the asked page, and the last one for a page past the end', async () => {
    const doc = await PDFDocument.create();
    doc.addPage([100, 100]);
    doc.addPage([200, 300]);
    doc.addPage([400, 500]);
    const bytes = await doc.save();
    const sizes = async (page: number) => {
      const single = await PDFDocument.load(await pdfPage(bytes, page));
      return single.getPages().map((p) => [p.getWidth(), p.getHeight()]);
    };
    expect(await sizes(2)).toEqual([[200, 300]]);
    expect(await sizes(9)).toEqual([[400, 500]]);
  });
});
