import { quantityText } from './meterLabels';
import { toMilli } from './quantities';

export interface ReadingAnomaly {
  kind: 'decrease' | 'spike' | 'zero';
  message: string;
}

export interface AnomalyInput {
  current: number | null | undefined;
  previous: number | null | undefined;
  consumption: number | null | undefined;
  /** The apartment's recent monthly consumptions. */
  history: readonly number[];
  unit: string;
}

function median(values: readonly number[]): number {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  const upper = sorted[middle] ?? 0;
  return sorted.length % 2 === 1 ? upper : ((sorted[middle - 1] ?? 0) + upper) / 2;
}

/** What looks wrong in a month's reading, judged against the apartment's usual consumption. */
export function readingAnomaly(input: AnomalyInput): ReadingAnomaly | null {
  const { current, previous, consumption, unit } = input;
  if (current != null && previous != null && current < previous - 0.000001) {
    return {
      kind: 'decrease',
      message: `Indexul a scăzut: ${quantityText(current, unit)} după ${quantityText(previous, unit)}. Contor schimbat sau citire greșită.`,
    };
  }
  const usual = input.history.filter((value) => value > 0);
  if (usual.length < 3 || consumption == null) return null;
  const m = median(usual);
  if (m > 0 && consumption > 3 * m && consumption - m > 2) {
    const ratio = (consumption / m).toFixed(1).replace('.', ',');
    return {
      kind: 'spike',
      message: `Consum de ${quantityText(consumption, unit)}, de ${ratio} ori peste obișnuitul apartamentului (${quantityText(toMilli(m) / 1000, unit)}).`,
    };
  }
  if (consumption === 0 && m > 1) {
    return {
      kind: 'zero',
      message: `Consum zero, deși apartamentul consumă de obicei ${quantityText(toMilli(m) / 1000, unit)} pe lună.`,
    };
  }
  return null;
}
