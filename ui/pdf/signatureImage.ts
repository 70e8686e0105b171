// A scanned signature is kept as a data URL and embedded as is, so only the two image kinds the PDF writer can
// embed are taken, and the bytes must really be one of them: a renamed file would otherwise be stored and then
// silently left out of every document.

export const SIGNATURE_ACCEPT = 'image/png,image/jpeg';
export const SIGNATURE_READ_FAILED = 'Nu am putut citi fișierul.';
export const SIGNATURE_WRONG_KIND = 'Alege o imagine PNG sau JPEG.';

const PNG_MAGIC = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a];
const JPEG_MAGIC = [0xff, 0xd8, 0xff];

function startsWith(bytes: readonly number[], magic: readonly number[]): boolean {
  return magic.every((byte, index) => bytes[index] === byte);
}

/** True for a base64 data URL whose declared kind is PNG or JPEG and whose bytes begin as that kind does. */
export function isSignatureImage(dataUrl: string): boolean {
  const match = /^data:(image\/png|image\/jpeg);base64,([A-Za-z0-9+/=\s]+)$/.exec(dataUrl);
  if (!match?.[1] || !match[2]) return false;
  let head: number[];
  try {
    // Twelve base64 characters are nine bytes, enough for either signature.
    head = Array.from(atob(match[2].replace(/\s+/g, '').slice(0, 12)), (char) => char.charCodeAt(0));
  } catch {
    return false;
  }
  return startsWith(head, match[1] === 'image/png' ? PNG_MAGIC : JPEG_MAGIC);
}

/** The file as a data URL, rejected with the message to show when it cannot be read or is no PNG or JPEG. */
export function readSignatureFile(file: Blob): Promise<string> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onerror = () => reject(new Error(SIGNATURE_READ_FAILED));
    reader.onload = () => {
      const result = reader.result;
      if (typeof result !== 'string') reject(new Error(SIGNATURE_READ_FAILED));
      else if (!isSignatureImage(result)) reject(new Error(SIGNATURE_WRONG_KIND));
      else resolve(result);
    };
    reader.readAsDataURL(file);
  });
}
