import type { FileKind, ReadingProfile } from './sheetTypes';

const startsWith = (bytes: Uint8Array, signature: number[], offset = 0) =>
  bytes.length >= offset + signature.length && signature.every((value, i) => bytes[offset + i] === value);

const IMAGE_SIGNATURES = [
  [0xff, 0xd8, 0xff], // JPEG
  [0x89, 0x50, 0x4e, 0x47], // PNG
  [0x47, 0x49, 0x46], // GIF
  [0x52, 0x49, 0x46, 0x46], // RIFF (WebP)
];
const FTYP = [0x66, 0x74, 0x79, 0x70]; // HEIC/HEIF boxes start with "ftyp" at byte 4
const IMAGE_NAME = /\.(jpe?g|png|webp|heic|heif|gif|bmp)$/i;

/** How many leading bytes detection reads. */
export function signatureLength(profile: ReadingProfile): number {
  return profile === 'persons' ? 16 : 8;
}

/** What a file is, from its first bytes first and its name and type after; the first match wins. */
export function detectFileKind(head: Uint8Array, name: string, type: string, profile: ReadingProfile): FileKind {
  const sheet: FileKind = profile === 'persons' ? 'xlsx' : 'sheet';
  const text: FileKind = profile === 'persons' ? 'csv' : 'sheet';
  if (startsWith(head, [37, 80, 68, 70])) return 'pdf';
  if (startsWith(head, [80, 75, 3, 4])) return sheet;
  if (startsWith(head, [208, 207, 17, 224])) return 'legacy-xls';
  if (IMAGE_SIGNATURES.some((signature) => startsWith(head, signature))) return 'image';
  if (head.length >= 12 && startsWith(head, FTYP, 4)) return 'image';
  if (/\.(csv|txt|tsv)$/i.test(name)) return text;
  if (IMAGE_NAME.test(name) || type.startsWith('image/')) return 'image';
  if (/\.xls$/i.test(name)) return 'legacy-xls';
  if (/\.pdf$/i.test(name)) return 'pdf';
  return 'unsupported';
}
