import { describe, expect, it } from 'vitest';
import { SIGNATURE_WRONG_KIND, isSignatureImage, readSignatureFile } from './signatureImage';

const PNG_HEAD = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 13];
const JPEG_HEAD = [0xff, 0xd8, 0xff, 0xe0, 0, 16, 0x4a, 0x46, 0x49];
const base64 = (bytes: number[]) => btoa(String.fromCharCode(...bytes));

describe('isSignatureImage', () => {
  it.each([
    ['a PNG', `data:image/png;base64,${base64(PNG_HEAD)}`, true],
    ['a JPEG', `data:image/jpeg;base64,${base64(JPEG_HEAD)}`, true],
    ['JPEG bytes declared as PNG', `data:image/png;base64,${base64(JPEG_HEAD)}`, false],
    ['a text file renamed to .png', `data:image/png;base64,${btoa('semnatura, nu imagine')}`, false],
    ['another image kind', `data:image/gif;base64,${btoa('GIF89a......')}`, false],
    ['an image that is not base64', 'data:image/svg+xml,<svg/>', false],
    ['an empty file', 'data:image/png;base64,', false],
  ])('%s → %s', (_name, dataUrl, expected) => expect(isSignatureImage(dataUrl)).toBe(expected));
});

describe('readSignatureFile', () => {
  it('reads an image as its data URL and refuses other files with a message', async () => {
    const png = new Blob([new Uint8Array(PNG_HEAD)], { type: 'image/png' });
    await expect(readSignatureFile(png)).resolves.toBe(`data:image/png;base64,${base64(PNG_HEAD)}`);
    const text = new Blob(['nu e o imagine'], { type: 'image/png' });
    await expect(readSignatureFile(text)).rejects.toThrow(SIGNATURE_WRONG_KIND);
  });
});
