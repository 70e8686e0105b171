import { localValues } from './storage';

export type Density = 'comfortable' | 'compact';
export type TextScale = 0.9 | 1 | 1.1 | 1.2;

export const TEXT_SCALES: readonly TextScale[] = [0.9, 1, 1.1, 1.2];
/** Table row height in pixels for each density. */
export const ROW_HEIGHT: Readonly<Record<Density, number>> = { comfortable: 36, compact: 28 };

const DENSITY_KEY = 'treplinor.density';
const TEXT_SCALE_KEY = 'treplinor.textScale';
const HIGH_CONTRAST_KEY = 'treplinor.highContrast';

function readTextScale(): TextScale {
  const stored = Number(localValues.get(TEXT_SCALE_KEY));
  return TEXT_SCALES.find((scale) => scale === stored) ?? 1;
}

type Listener = () => void;

/** Display preferences of the profile page, applied to the root element for the kit's styles. */
class DisplayPrefsImpl {
  private currentDensity: Density = 'comfortable';
  private currentTextScale: TextScale = 1;
  private currentHighContrast = false;
  private readonly listeners = new Set<Listener>();

  get density(): Density {
    return this.currentDensity;
  }
  get textScale(): TextScale {
    return this.currentTextScale;
  }
  get highContrast(): boolean {
    return this.currentHighContrast;
  }

  load(): void {
    this.currentDensity = localValues.get(DENSITY_KEY) === 'compact' ? 'compact' : 'comfortable';
    this.currentTextScale = readTextScale();
    this.currentHighContrast = localValues.get(HIGH_CONTRAST_KEY) === '1';
    this.apply();
  }

  setDensity(density: Density): void {
    this.currentDensity = density;
    localValues.set(DENSITY_KEY, density);
    this.apply();
  }

  setTextScale(scale: TextScale): void {
    this.currentTextScale = TEXT_SCALES.includes(scale) ? scale : 1;
    localValues.set(TEXT_SCALE_KEY, String(this.currentTextScale));
    this.apply();
  }

  setHighContrast(on: boolean): void {
    this.currentHighContrast = on;
    localValues.set(HIGH_CONTRAST_KEY, on ? '1' : '0');
    this.apply();
  }

  subscribe(listener: Listener): () => void {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  }

  private apply(): void {
    const root = document.documentElement;
    root.style.setProperty('--text-scale', String(this.currentTextScale));
    root.dataset.contrast = this.currentHighContrast ? 'high' : '';
    // The kit's row-height token follows this attribute.
    root.dataset.density = this.currentDensity === 'compact' ? 'compact' : '';
    for (const listener of [...this.listeners]) listener();
  }
}

export type { DisplayPrefsImpl };
export const DisplayPrefs = new DisplayPrefsImpl();
