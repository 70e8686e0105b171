import { afterEach, describe, expect, it } from 'vitest';
import { installHostDouble, removeHostDouble } from './testing/hostDouble';

afterEach(removeHostDouble);

describe('HostBridge', () => {
  it('has no host in a plain browser, and its calls reject as a missing command', async () => {
    removeHostDouble();
    const { HostBridge, isCommandNotFound } = await import('./HostBridge');
    expect(HostBridge.isDesktopHost).toBe(false);
    const error = await HostBridge.invoke('save_file').catch((e: unknown) => e);
    expect(isCommandNotFound(error)).toBe(true);
  });

  it('sends JSON arguments, or bytes with their headers, and rejects with the host text', async () => {
    const host = installHostDouble(({ command }) => {
      if (command === 'plugin:process|exit') throw new Error('Command plugin:process|exit not allowed by ACL');
      return command === 'save_file' ? '/home/ana/lista.pdf' : null;
    });
    const { HostBridge } = await import('./HostBridge');
    expect(HostBridge.isDesktopHost).toBe(true);

    await HostBridge.invoke('set_payment_embed', { active: true });
    const bytes = new Uint8Array([0, 255, 7]);
    await expect(HostBridge.invoke('save_file', { body: bytes, headers: { 'x-filename': 'lista.pdf' } })).resolves.toBe('/home/ana/lista.pdf');
    await expect(HostBridge.invoke('plugin:process|exit', { code: 0 })).rejects.toBe('Command plugin:process|exit not allowed by ACL');

    expect(host.calls[0]).toEqual({ command: 'set_payment_embed', args: { active: true }, headers: undefined });
    expect(host.calls[1]?.args).toBe(bytes);
    expect(host.calls[1]?.headers).toEqual({ 'x-filename': 'lista.pdf' });
  });

  it('delivers event payloads to listeners until they stop', async () => {
    const host = installHostDouble(() => null);
    const { HostBridge } = await import('./HostBridge');
    const seen: unknown[] = [];
    const stop = await HostBridge.listen<string>('treplinor://auth', (event) => seen.push(event.payload));
    host.emit('treplinor://auth', 'token-1');
    stop();
    host.emit('treplinor://auth', 'token-2');
    expect(seen).toEqual(['token-1']);
  });

  it.each([
    ['Command save_file not found', true],
    ['COMMAND open_bytes NOT FOUND', true],
    ['Command plugin:window|set_badge_count not allowed by ACL', false],
    ['Nu am putut scrie fișierul: Permission denied', false],
  ])('reads %j as a missing command: %s', async (text, missing) => {
    const { isCommandNotFound } = await import('./HostBridge');
    expect(isCommandNotFound(text)).toBe(missing);
  });
});
