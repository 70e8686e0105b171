import { PDFDocument } from 'pdf-lib';
import { imagePage, PAGE_WIDTH } from './imagePages';

/** An image refused while packing, with the message to show. */
export class ImagePackError extends Error {}

export interface ImageSource {
  name: string;
  type: string;
  arrayBuffer(): Promise<ArrayBuffer>;
}

const JPEG_QUALITY = 0.88;

async function decode(image: ImageSource): Promise<ImageBitmap> {
  try {
    return await createImageBitmap(new Blob([await image.arrayBuffer()], { type: image.type }));
  } catch {
    throw new ImagePackError(`Nu pot citi „${image.name}” în această aplicație. Salveaz-o ca JPG sau PNG și încearc-o din nou.`);
  }
}

async function jpegOf(bitmap: ImageBitmap, width: number, height: number, name: string): Promise<Uint8Array> {
  if (typeof document === 'undefined') throw new ImagePackError('Nu pot prelucra imaginea în această fereastră.');
  const canvas = document.createElement('canvas');
  canvas.width = width;
  canvas.height = height;
  const context = canvas.getContext('2d');
  if (!context) throw new ImagePackError('Nu pot prelucra imaginea în această fereastră.');
  // JPEG has no transparency: a transparent PNG would turn black without the white under it.
  context.fillStyle = '#ffffff';
  context.fillRect(0, 0, width, height);
  context.drawImage(bitmap, 0, 0, width, height);
  const blob = await new Promise<Blob | null>((resolve) => canvas.toBlob(resolve, 'image/jpeg', JPEG_QUALITY));
  if (!blob) throw new ImagePackError(`Imaginea „${name}” nu a putut fi pregătită pentru citire.`);
  return new Uint8Array(await blob.arrayBuffer());
}

/** Photos, in the order chosen, one per page of a PDF for the service's text recognition. */
export async function packImagesIntoPdf(images: ImageSource[]): Promise<{ bytes: Uint8Array; pages: number }> {
  const pdf = await PDFDocument.create();
  for (const image of images) {
    const bitmap = await decode(image);
    try {
      const size = imagePage(bitmap.width, bitmap.height);
      const jpeg = await jpegOf(bitmap, size.width, size.height, image.name);
      let embedded;
      try {
        embedded = await pdf.embedJpg(jpeg);
      } catch {
        throw new ImagePackError(`Imaginea „${image.name}” nu a putut fi pregătită pentru citire.`);
      }
      const page = pdf.addPage([PAGE_WIDTH, size.pageHeight]);
      page.drawImage(embedded, { x: 0, y: 0, width: PAGE_WIDTH, height: size.pageHeight });
    } finally {
      bitmap.close();
    }
  }
  return { bytes: await pdf.save(), pages: images.length };
}
