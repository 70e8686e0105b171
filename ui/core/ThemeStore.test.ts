import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { DisplayPrefs } from './DisplayPrefs';
import { ThemeStore } from './ThemeStore';

// The operating system's dark preference, switchable while the test runs.
const system = { dark: false, listeners: new Set<() => void>() };
function setSystemDark(dark: boolean): void {
  system.dark = dark;
  for (const listener of system.listeners) listener();
}

beforeEach(() => {
  localStorage.clear();
  system.dark = false;
  vi.stubGlobal('matchMedia', (query: string) => ({
    get matches() {
      return query.includes('dark') && system.dark;
    },
    addEventListener: (_type: string, listener: () => void) => system.listeners.add(listener),
  }));
});
afterEach(() => {
  vi.unstubAllGlobals();
});

const theme = () => document.documentElement.dataset.theme;

describe('ThemeStore', () => {
  it.each([
    ['dark', false, 'dark'],
    ['light', true, 'light'],
    [null, true, 'dark'],
    [null, false, 'light'],
    ['purple', true, 'dark'],
  ])('stored %j with the system dark=%s shows %s', (stored, systemDark, shown) => {
    if (stored) localStorage.setItem('treplinor.theme', stored);
    system.dark = systemDark;
    ThemeStore.load();
    expect(theme()).toBe(shown);
    expect(ThemeStore.isDark).toBe(shown === 'dark');
  });

  it('follows the system only while the choice is "system"', () => {
    ThemeStore.load();
    setSystemDark(true);
    expect(theme()).toBe('dark');

    ThemeStore.set('light');
    setSystemDark(false);
    setSystemDark(true);
    expect(theme()).toBe('light');
    expect(localStorage.getItem('treplinor.theme')).toBe('light');

    ThemeStore.set('system');
    expect(localStorage.getItem('treplinor.theme')).toBeNull();
    expect(theme()).toBe('dark');
  });

  it('toggle switches against what is shown', () => {
    system.dark = true;
    ThemeStore.load();
    ThemeStore.toggle();
    expect([ThemeStore.choice, theme()]).toEqual(['light', 'light']);
    ThemeStore.toggle();
    expect([ThemeStore.choice, theme()]).toEqual(['dark', 'dark']);
  });
});

describe('DisplayPrefs', () => {
  const root = document.documentElement;

  it.each([
    [{ density: 'compact', textScale: '1.2', highContrast: '1' }, ['compact', 1.2, true], ['1.2', 'high']],
    [{ density: 'tight', textScale: '3', highContrast: 'yes' }, ['comfortable', 1, false], ['1', '']],
    [{}, ['comfortable', 1, false], ['1', '']],
  ])('reads %j and applies it to the root element', (stored, values, applied) => {
    for (const [key, value] of Object.entries(stored)) localStorage.setItem(`treplinor.${key}`, value);
    DisplayPrefs.load();
    expect([DisplayPrefs.density, DisplayPrefs.textScale, DisplayPrefs.highContrast]).toEqual(values);
    expect([root.style.getPropertyValue('--text-scale'), root.dataset.contrast]).toEqual(applied);
  });

  it('setters store and apply at once', () => {
    DisplayPrefs.load();
    DisplayPrefs.setTextScale(0.9);
    DisplayPrefs.setHighContrast(true);
    DisplayPrefs.setDensity('compact');
    expect(root.style.getPropertyValue('--text-scale')).toBe('0.9');
    expect(root.dataset.contrast).toBe('high');
    expect([
      localStorage.getItem('treplinor.textScale'),
      localStorage.getItem('treplinor.highContrast'),
      localStorage.getItem('treplinor.density'),
    ]).toEqual(['0.9', '1', 'compact']);
  });
});
