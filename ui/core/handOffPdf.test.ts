import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installHostDouble, removeHostDouble, type HostCall } from './testing/hostDouble';

let windowOpen: ReturnType<typeof vi.fn>;
let clicked: { href: string; download: string }[];

beforeEach(() => {
  vi.useFakeTimers();
  windowOpen = vi.fn();
  vi.stubGlobal('open', windowOpen);
  URL.createObjectURL = vi.fn(() => 'blob:app/1');
  URL.revokeObjectURL = vi.fn();
  clicked = [];
  vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(function (this: HTMLAnchorElement) {
    clicked.push({ href: this.href, download: this.download });
  });
});
afterEach(() => {
  removeHostDouble();
  vi.useRealTimers();
  vi.restoreAllMocks();
  vi.unstubAllGlobals();
});

const BYTES = new Uint8Array([37, 80, 68, 70]);

async function withHost(answer: (call: HostCall) => unknown) {
  const host = installHostDouble(answer);
  return { host, ...(await import('./handOffPdf')) };
}

describe('handOffPdf', () => {
  it('saves through the host with the name percent-encoded, and tells saved from cancelled', async () => {
    const answers = ['/home/ana/Listă plată.pdf', null];
    const { host, handOffPdf } = await withHost(() => answers.shift());
    await expect(handOffPdf(BYTES, 'Listă plată.pdf')).resolves.toBe('saved');
    await expect(handOffPdf(BYTES, 'Listă plată.pdf')).resolves.toBe('cancelled');
    expect(host.calls[0]).toMatchObject({
      command: 'save_file',
      args: BYTES,
      headers: { 'x-filename': 'List%C4%83%20plat%C4%83.pdf', 'content-type': 'application/octet-stream' },
    });
    expect(clicked).toEqual([]);
  });

  it('downloads when the host lacks the command, and revokes the address later', async () => {
    const { handOffPdf } = await withHost(() => {
      throw 'Command save_file not found';
    });
    await expect(handOffPdf(BYTES, 'raport.csv', 'text/csv')).resolves.toBe('downloaded');
    expect(clicked).toEqual([{ href: 'blob:app/1', download: 'raport.csv' }]);
    expect(document.querySelector('a[download]')).toBeNull();
    vi.advanceTimersByTime(29_999);
    expect(URL.revokeObjectURL).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1);
    expect(URL.revokeObjectURL).toHaveBeenCalledWith('blob:app/1');
  });

  it('re-throws any other host error and downloads nothing', async () => {
    const { handOffPdf } = await withHost(() => {
      throw 'Nu am putut scrie fișierul: Permission denied';
    });
    await expect(handOffPdf(BYTES, 'lista.pdf')).rejects.toBe('Nu am putut scrie fișierul: Permission denied');
    expect(clicked).toEqual([]);
  });

  it('downloads in a plain browser without calling anything', async () => {
    removeHostDouble();
    const { handOffPdf } = await import('./handOffPdf');
    await expect(handOffPdf(BYTES, 'lista.pdf')).resolves.toBe('downloaded');
    expect(clicked).toHaveLength(1);
  });
});

describe('openPdfExternally', () => {
  it('opens through the host', async () => {
    const { host, openPdfExternally } = await withHost(() => null);
    await openPdfExternally(BYTES, 'Chitanță.pdf');
    expect(host.calls[0]).toMatchObject({ command: 'open_bytes', headers: { 'x-filename': 'Chitan%C8%9B%C4%83.pdf' } });
    expect(windowOpen).not.toHaveBeenCalled();
  });

  it('falls back to a new tab only when the command is missing', async () => {
    const { openPdfExternally } = await withHost(() => {
      throw 'Command open_bytes not found';
    });
    await openPdfExternally(BYTES, 'lista.pdf');
    expect(windowOpen).toHaveBeenCalledWith('blob:app/1', '_blank', 'noopener');
    vi.advanceTimersByTime(60_000);
    expect(URL.revokeObjectURL).toHaveBeenCalledWith('blob:app/1');
  });

  it('re-throws the refusal of a file type', async () => {
    const { openPdfExternally } = await withHost(() => {
      throw 'Tip de fișier nepermis.';
    });
    await expect(openPdfExternally(BYTES, 'arhiva.zip')).rejects.toBe('Tip de fișier nepermis.');
    expect(windowOpen).not.toHaveBeenCalled();
  });
});
