import { localValues } from './storage';

export type ThemeChoice = 'light' | 'dark' | 'system';

const STORAGE_KEY = 'treplinor.theme';
const DARK_QUERY = '(prefers-color-scheme: dark)';

function systemPrefersDark(): boolean {
  try {
    return window.matchMedia?.(DARK_QUERY).matches ?? false;
  } catch {
    return false;
  }
}

function readChoice(): ThemeChoice {
  const stored = localValues.get(STORAGE_KEY);
  return stored === 'light' || stored === 'dark' ? stored : 'system';
}

type Listener = () => void;

/** Light, dark or following the operating system; the page's inline step applied the same rule before paint. */
class ThemeStoreImpl {
  private currentChoice: ThemeChoice = 'system';
  private dark = false;
  private readonly listeners = new Set<Listener>();
  private watching = false;

  get choice(): ThemeChoice {
    return this.currentChoice;
  }

  get isDark(): boolean {
    return this.dark;
  }

  load(): void {
    this.currentChoice = readChoice();
    this.watchSystem();
    this.apply();
  }

  set(choice: ThemeChoice): void {
    this.currentChoice = choice;
    if (choice === 'system') localValues.remove(STORAGE_KEY);
    else localValues.set(STORAGE_KEY, choice);
    this.apply();
  }

  toggle(): void {
    this.set(this.dark ? 'light' : 'dark');
  }

  subscribe(listener: Listener): () => void {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  }

  private apply(): void {
    this.dark = this.currentChoice === 'dark' || (this.currentChoice === 'system' && systemPrefersDark());
    document.documentElement.dataset.theme = this.dark ? 'dark' : 'light';
    for (const listener of [...this.listeners]) listener();
  }

  private watchSystem(): void {
    if (this.watching) return;
    try {
      const query = window.matchMedia?.(DARK_QUERY);
      if (!query) return;
      query.addEventListener('change', () => {
        if (this.currentChoice === 'system') this.apply();
      });
      this.watching = true;
    } catch {
      /* no media queries: the stored choice still applies */
    }
  }
}

export type { ThemeStoreImpl };
export const ThemeStore = new ThemeStoreImpl();
