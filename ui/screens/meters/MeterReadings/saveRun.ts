import { countLabel } from '../../../core/plural';
import type { BatchResult, BatchRow } from '../../../domain/meters/meterTypes';
import { difference, sum } from '../../../domain/meters/quantities';
import type { SavePlan } from './readingsEntry';

export const CHUNK_SIZE = 200;
export const PARALLEL_SINGLES = 6;
const FAILED_CHUNKS_TO_STOP = 2;

export interface SaveCalls {
  /** The batch save of one chunk, already under the retry rule. */
  batch: (rows: BatchRow[]) => Promise<BatchResult>;
  /** One reading of a meter already read this month, already under the retry rule. */
  single: (meterId: number, value: { index?: number; consumption?: number }) => Promise<void>;
  onProgress?: (done: number, total: number) => void;
}

export interface SaveOutcome {
  /** Meters saved, with what the grid shows until it reloads. */
  saved: Map<number, { index: number; consumption: number }>;
  imported: number;
  skipped: number;
  errors: string[];
  stopped: boolean;
}

function failureText(error: unknown): string {
  return error instanceof Error && error.message ? error.message : 'salvarea a eșuat';
}

/** Chunks of the batch one after another, stopping after two failed in a row; then the single updates. */
export async function runSave(plan: SavePlan, calls: SaveCalls): Promise<SaveOutcome> {
  const outcome: SaveOutcome = { saved: new Map(), imported: 0, skipped: 0, errors: [], stopped: false };
  const total = plan.batch.length + plan.singles.length;
  let done = 0;
  calls.onProgress?.(done, total);
  let failedInRow = 0;
  for (let start = 0; start < plan.batch.length; start += CHUNK_SIZE) {
    const chunk = plan.batch.slice(start, start + CHUNK_SIZE);
    try {
      const result = await calls.batch(chunk.map((entry) => entry.row));
      failedInRow = 0;
      const refused = new Set(result.errors.map((error) => error.row));
      chunk.forEach((entry, position) => {
        if (refused.has(position + 1)) return;
        const index = 'new_index' in entry.row ? entry.row.new_index : sum(entry.row.old_index, entry.row.input_consumption);
        outcome.saved.set(entry.value.meterId, { index, consumption: difference(index, entry.value.oldIndex) });
      });
      outcome.imported += result.imported;
      outcome.skipped += result.skipped;
      for (const error of result.errors) {
        const entry = chunk[error.row - 1];
        outcome.errors.push(entry ? `Ap. ${entry.value.apartment}: ${error.message}` : error.message);
      }
    } catch (error) {
      outcome.errors.push(`${countLabel(chunk.length, 'citire', 'citiri')} nesalvate: ${failureText(error)}`);
      failedInRow++;
      if (failedInRow >= FAILED_CHUNKS_TO_STOP) {
        outcome.stopped = true;
        return outcome;
      }
    }
    done += chunk.length;
    calls.onProgress?.(done, total);
  }

  const queue = [...plan.singles];
  const worker = async () => {
    for (let next = queue.shift(); next; next = queue.shift()) {
      const { value, asConsumption } = next;
      const consumption = difference(value.index, value.oldIndex);
      try {
        await calls.single(value.meterId, asConsumption ? { consumption } : { index: value.index });
        outcome.imported++;
        outcome.saved.set(value.meterId, { index: value.index, consumption });
      } catch (error) {
        outcome.errors.push(`Ap. ${value.apartment}: ${failureText(error)}`);
      }
      done++;
      calls.onProgress?.(done, total);
    }
  };
  await Promise.all(Array.from({ length: Math.min(PARALLEL_SINGLES, queue.length) }, worker));
  return outcome;
}

export interface SaveReport {
  banner: string | null;
  tone: 'ok' | 'error';
  title: string;
  text: string;
}

export function saveReport(outcome: SaveOutcome): SaveReport {
  const notes: string[] = [];
  if (outcome.skipped > 0)
    notes.push(`${countLabel(outcome.skipped, 'citire sărită', 'citiri sărite')} (existau deja)`);
  if (outcome.errors.length > 0) notes.push(countLabel(outcome.errors.length, 'eroare', 'erori'));
  const banner = outcome.errors.length > 0 ? outcome.errors.slice(0, 3).join(' · ') : null;
  if (outcome.imported === 0 && outcome.errors.length > 0)
    return { banner, tone: 'error', title: 'Nicio citire nu a fost salvată', text: outcome.errors[0] ?? '' };
  return {
    banner,
    tone: 'ok',
    title: countLabel(outcome.imported, 'citire salvată', 'citiri salvate'),
    text: notes.join(' · '),
  };
}
