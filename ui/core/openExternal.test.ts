import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installHostDouble, removeHostDouble } from './testing/hostDouble';

let windowOpen: ReturnType<typeof vi.fn>;

beforeEach(() => {
  windowOpen = vi.fn();
  vi.stubGlobal('open', windowOpen);
});
afterEach(() => {
  removeHostDouble();
  vi.unstubAllGlobals();
});

describe('openExternal', () => {
  it('opens a new window with noopener when there is no host', async () => {
    removeHostDouble();
    const { openExternal } = await import('./openExternal');
    await expect(openExternal('https://treplinor.ro/confidentialitate')).resolves.toBe(true);
    expect(windowOpen).toHaveBeenCalledWith('https://treplinor.ro/confidentialitate', '_blank', 'noopener');
  });

  it('uses the host opener, and falls back to a new window whatever the host refused', async () => {
    const answers: (() => unknown)[] = [
      () => null,
      () => {
        throw 'Command plugin:opener|open_url not allowed by ACL';
      },
      () => {
        throw 'Command plugin:opener|open_url not found';
      },
    ];
    const host = installHostDouble(() => answers.shift()?.());
    const { openExternal } = await import('./openExternal');

    await openExternal('mailto:suport@treplinor.ro');
    expect(windowOpen).not.toHaveBeenCalled();
    expect(host.calls[0]).toMatchObject({ command: 'plugin:opener|open_url', args: { url: 'mailto:suport@treplinor.ro' } });

    await openExternal('https://treplinor.ro/');
    await openExternal('https://treplinor.ro/ajutor');
    expect(windowOpen.mock.calls).toEqual([
      ['https://treplinor.ro/', '_blank', 'noopener'],
      ['https://treplinor.ro/ajutor', '_blank', 'noopener'],
    ]);
  });

  it.each([['javascript:alert(1)'], ['file:///etc/passwd'], ['treplinor://auth?token=x'], ['not a url'], ['']])(
    'refuses %j',
    async (url) => {
      const host = installHostDouble(() => null);
      const { openExternal } = await import('./openExternal');
      await expect(openExternal(url)).resolves.toBe(false);
      expect(host.calls).toEqual([]);
      expect(windowOpen).not.toHaveBeenCalled();
    },
  );
});
