export type Tone = 'neutral' | 'brand' | 'ok' | 'info' | 'warn' | 'danger';

function toneVar(tone: Exclude<Tone, 'neutral' | 'brand'>): string {
  switch (tone) {
    case 'ok':
      return 'var(--ok)';
    case 'warn':
      return 'var(--warn)';
    case 'danger':
      return 'var(--danger)';
    default:
      return 'var(--teal)';
  }
}

/** Text and icon colour of a tone. */
export function toneColor(tone: Tone = 'neutral'): string {
  if (tone === 'neutral') return 'var(--text-dim)';
  if (tone === 'brand') return 'var(--brand-text)';
  return toneVar(tone);
}

/** Background tint of a tone. */
export function toneTint(tone: Tone = 'neutral'): string {
  if (tone === 'neutral') return 'var(--surface-2)';
  if (tone === 'brand') return 'var(--brand-tint)';
  return `color-mix(in srgb, ${toneVar(tone)} 14%, transparent)`;
}

/** Border colour of a tone. */
export function toneBorder(tone: Tone = 'neutral'): string {
  if (tone === 'neutral') return 'var(--border)';
  const colour = tone === 'brand' ? 'var(--brand)' : toneVar(tone);
  return `color-mix(in srgb, ${colour} 32%, transparent)`;
}

/** The three tone colours as custom properties, for the kit's CSS to pick up. */
export function toneStyle(tone: Tone = 'neutral'): Record<string, string> {
  return { '--tone': toneColor(tone), '--tone-tint': toneTint(tone), '--tone-border': toneBorder(tone) };
}
