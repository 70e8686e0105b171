import { fireEvent, renderHook } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { paletteControl } from '../paletteControl';
import { useShellKeys } from './useShellKeys';

describe('the shell keys', () => {
  afterEach(() => {
    paletteControl.close();
    document.body.replaceChildren();
  });

  it('toggle the palette with Ctrl+K, but do not open it over a modal dialog', () => {
    renderHook(() => useShellKeys());
    const ctrlK = () => fireEvent.keyDown(window, { key: 'k', ctrlKey: true });

    ctrlK();
    expect(paletteControl.isOpen).toBe(true);
    ctrlK();
    expect(paletteControl.isOpen).toBe(false);

    const dialog = document.createElement('div');
    dialog.setAttribute('role', 'alertdialog');
    dialog.setAttribute('aria-modal', 'true');
    document.body.append(dialog);
    ctrlK();
    expect(paletteControl.isOpen).toBe(false);
  });
});
