import { readFileSync } from 'node:fs';
import path from 'node:path';
import { render, within } from '@testing-library/react';
import { createMemoryRouter } from 'react-router-dom';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { AppRoot } from './AppRoot';
import { MISSING_ROOT_MESSAGE, findMountPoint, markMounted } from './bootstrap';
import { routeTable } from './routeTable';

const entryDocument = readFileSync(path.resolve(import.meta.dirname, '..', 'index.html'), 'utf8');

/** Loads the entry document's markup into the test page (scripts do not run). */
function loadEntryDocument(): void {
  document.documentElement.innerHTML = new DOMParser()
    .parseFromString(entryDocument, 'text/html')
    .documentElement.innerHTML;
}

function runInlineThemeStep(): void {
  const script = /<script>([\s\S]*?)<\/script>/.exec(entryDocument)?.[1];
  expect(script).toBeDefined();
  new Function(script ?? '')();
}

beforeEach(() => {
  localStorage.clear();
  delete document.documentElement.dataset.mounted;
  document.documentElement.setAttribute('data-theme', 'light');
});
afterEach(() => {
  vi.unstubAllGlobals();
  vi.useRealTimers();
});

describe('entry document', () => {
  it('declares Romanian, starts light and carries the labelled splash before the mount point', () => {
    expect(entryDocument).toMatch(/<html lang="ro" data-theme="light">/);
    loadEntryDocument();
    const splash = document.getElementById('splash');
    expect(splash?.getAttribute('aria-label')).toBe('Se încarcă Treplinor');
    expect(document.getElementById('root')).not.toBeNull();
    expect(document.querySelector('script[type="module"]')?.getAttribute('src')).toBe('/index/main.tsx');
  });

  it.each([
    ['dark', false, 'dark'],
    ['light', true, 'light'],
    [null, true, 'dark'],
    [null, false, 'light'],
    ['sepia', true, 'dark'],
  ])('the inline theme step with stored %j and system dark=%s sets %s', (stored, systemDark, expected) => {
    if (stored) localStorage.setItem('treplinor.theme', stored);
    vi.stubGlobal('matchMedia', (query: string) => ({ matches: systemDark && query.includes('dark') }));
    runInlineThemeStep();
    expect(document.documentElement.dataset.theme).toBe(expected);
  });

  it('the inline theme step survives storage that throws', () => {
    vi.spyOn(Storage.prototype, 'getItem').mockImplementation(() => {
      throw new DOMException('denied', 'SecurityError');
    });
    expect(() => runInlineThemeStep()).not.toThrow();
    vi.restoreAllMocks();
  });
});

describe('mounting', () => {
  it('stops with the Romanian message when #root is missing', () => {
    const empty = document.implementation.createHTMLDocument('');
    expect(() => findMountPoint(empty)).toThrow(MISSING_ROOT_MESSAGE);
  });

  it('marks the page mounted, fades the splash on the next frame and removes it 260 ms later', () => {
    vi.useFakeTimers();
    loadEntryDocument();
    const router = createMemoryRouter(routeTable, { initialEntries: ['/dashboard'] });
    render(<AppRoot router={router} onMounted={() => markMounted()} />, {
      container: findMountPoint(),
    });

    // The body was replaced by the entry document's, so queries start from it rather than `screen`.
    // While the session is being restored only the logo is drawn.
    expect(within(document.body).getByRole('img', { name: 'Treplinor' })).toBeInTheDocument();
    expect(document.documentElement.dataset.mounted).toBe('1');
    const splash = document.getElementById('splash');
    expect(splash?.classList.contains('splash-out')).toBe(false);

    vi.advanceTimersToNextFrame();
    expect(splash?.classList.contains('splash-out')).toBe(true);
    vi.advanceTimersByTime(259);
    expect(document.getElementById('splash')).not.toBeNull();
    vi.advanceTimersByTime(1);
    expect(document.getElementById('splash')).toBeNull();
  });
});
