import { afterEach, describe, expect, it, vi } from 'vitest';
import { cachedPdfFont } from './fontCache';

afterEach(() => vi.unstubAllGlobals());

describe('cachedPdfFont', () => {
  it('fetches a font once, and again only after a failed fetch', async () => {
    const fetch = vi
      .fn()
      .mockRejectedValueOnce(new TypeError('offline'))
      .mockResolvedValue(new Response(new Uint8Array([1, 2, 3])));
    vi.stubGlobal('fetch', fetch);
    await expect(cachedPdfFont('RobotoMono', 'bold')).rejects.toThrow();
    await expect(cachedPdfFont('RobotoMono', 'bold')).resolves.toEqual(new Uint8Array([1, 2, 3]));
    await cachedPdfFont('RobotoMono', 'bold');
    expect(fetch).toHaveBeenCalledTimes(2);
  });
});
