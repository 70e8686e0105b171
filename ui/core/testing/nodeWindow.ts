import { vi } from 'vitest';

class MemoryStorage implements Storage {
  private readonly items = new Map<string, string>();
  get length(): number {
    return this.items.size;
  }
  clear(): void {
    this.items.clear();
  }
  getItem(key: string): string | null {
    return this.items.get(key) ?? null;
  }
  key(index: number): string | null {
    return [...this.items.keys()][index] ?? null;
  }
  removeItem(key: string): void {
    this.items.delete(key);
  }
  setItem(key: string, value: string): void {
    this.items.set(key, String(value));
  }
}

/**
 * Just enough of a page for the service client under Node, whose fetch, FormData and Blob are the real
 * transport (jsdom's FormData cannot travel through Node's fetch). The page lives on the desktop origin.
 */
export function installNodeWindow(): void {
  const localStorage = new MemoryStorage();
  const sessionStorage = new MemoryStorage();
  const window = Object.assign(new EventTarget(), {
    localStorage,
    sessionStorage,
    location: { protocol: 'app:', origin: 'app://treplinor', href: 'app://treplinor/' },
  });
  vi.stubGlobal('window', window);
  vi.stubGlobal('localStorage', localStorage);
  vi.stubGlobal('sessionStorage', sessionStorage);
  vi.stubGlobal('navigator', { onLine: true });
}
