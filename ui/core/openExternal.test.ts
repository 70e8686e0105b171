import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { openExternal, setHostUrlOpener } from './openExternal';

let windowOpen: ReturnType<typeof vi.fn>;

beforeEach(() => {
  windowOpen = vi.fn();
  vi.stubGlobal('open', windowOpen);
});
afterEach(() => {
  setHostUrlOpener(null);
  vi.unstubAllGlobals();
});

describe('openExternal', () => {
  it('opens a new window with noopener when there is no host', async () => {
    await expect(openExternal('https://treplinor.ro/confidentialitate')).resolves.toBe(true);
    expect(windowOpen).toHaveBeenCalledWith('https://treplinor.ro/confidentialitate', '_blank', 'noopener');
  });

  it('uses the host, and falls back to a new window when the host fails', async () => {
    const host = vi.fn().mockResolvedValueOnce(null).mockRejectedValueOnce('Command open_url not allowed by ACL');
    setHostUrlOpener(host);

    await openExternal('mailto:suport@treplinor.ro');
    expect(windowOpen).not.toHaveBeenCalled();

    await openExternal('https://treplinor.ro/');
    expect(host).toHaveBeenCalledTimes(2);
    expect(windowOpen).toHaveBeenCalledWith('https://treplinor.ro/', '_blank', 'noopener');
  });

  it.each([['javascript:alert(1)'], ['file:///etc/passwd'], ['treplinor://auth?token=x'], ['not a url'], ['']])(
    'refuses %j',
    async (url) => {
      const host = vi.fn();
      setHostUrlOpener(host);
      await expect(openExternal(url)).resolves.toBe(false);
      expect(host).not.toHaveBeenCalled();
      expect(windowOpen).not.toHaveBeenCalled();
    },
  );
});
