import { useState } from 'react';
import { Badge } from '../../../kit/Badge';
import { Button } from '../../../kit/Button';
import { Input } from '../../../kit/Input';
import { Segmented } from '../../../kit/Segmented';
import { Select } from '../../../kit/Select';
import type { Tone } from '../../../kit/tone';
import type { DeclarationUnit } from '../../../domain/declarations/declarationUnits';
import {
  confidencePercent,
  matchesFilter,
  statusFilters,
  STATUS_LABELS,
  SURE_CONFIDENCE,
  type RowOverride,
  type RowResult,
  type StatusFilter,
} from '../../../domain/declarations/importRows';
import type { ItemOutcome } from '../../../domain/declarations/importSending';
import { outcomeText } from './ReviewResidents';
import { SourcePage } from './SourcePage';

export type ReviewRowsProps = {
  results: RowResult[];
  units: DeclarationUnit[];
  byId: ReadonlyMap<number, DeclarationUnit>;
  overrides: ReadonlyMap<number, RowOverride>;
  outcomes: ReadonlyMap<number, ItemOutcome> | null;
  filter: StatusFilter;
  finished: boolean;
  onFilter: (filter: StatusFilter) => void;
  onOverride: (source: number, change: RowOverride) => void;
  /** The recognised document, for "Verifică sursa"; null for files read in the application. */
  document?: Uint8Array | null;
};

const STATUS_TONES: Record<string, Tone> = { ready: 'ok', unchanged: 'neutral', blank: 'neutral', excluded: 'neutral' };

/** The rows as they would be sent, filtered by status, with the user's corrections per row. */
export function ReviewRows({ results, units, byId, overrides, outcomes, filter, finished, onFilter, onOverride, document = null }: ReviewRowsProps) {
  const [checking, setChecking] = useState<number | null>(null);
  const filters = statusFilters(results);
  // A filter whose last row was corrected away falls back to all rows rather than an empty table.
  const shown = filters.some((option) => option.value === filter && option.count > 0) ? filter : 'all';
  const visible = results.filter((result) => matchesFilter(result, shown));
  const checked = checking === null ? undefined : results.find((result) => result.row.source === checking)?.row;
  return (
    <>
      <Segmented<StatusFilter>
        size="sm"
        ariaLabel="Filtrează după stare"
        options={filters.filter((option) => option.count > 0 || option.value === 'all').map((option) => ({ value: option.value, label: option.label }))}
        value={shown}
        onChange={onFilter}
      />
      <div className="import-wizard__rows">
        <table>
          <thead>
            <tr>
              <th>Rând</th>
              <th>Apartament</th>
              <th>Persoane</th>
              <th>Stare</th>
              <th />
            </tr>
          </thead>
          <tbody>
            {visible.map((result) => {
              const source = result.row.source;
              const choices = result.row.candidates.length > 1 ? result.row.candidates : result.status === 'notfound' ? units.map((u) => u.id) : [];
              return (
                <tr key={source} data-status={result.status}>
                  <td>{result.row.merged.length > 0 ? `Rândurile ${result.row.merged.join(', ')}` : source}</td>
                  <td>
                    {choices.length > 0 && !finished ? (
                      <Select
                        size="sm"
                        aria-label={`Apartamentul rândului ${source}`}
                        placeholder={result.row.apartment || '—'}
                        options={choices.map((id) => {
                          const unit = byId.get(id);
                          return { value: id, label: unit ? `${unit.number} · ${unit.building} · ${unit.staircase}` : String(id) };
                        })}
                        value={overrides.get(source)?.apartmentId ?? null}
                        onChange={(value) => onOverride(source, { apartmentId: Number(value) })}
                      />
                    ) : (
                      result.row.apartment
                    )}
                  </td>
                  <td>
                    {result.row.ocr && (
                      <Badge tone={result.row.ocr.confidence >= SURE_CONFIDENCE ? 'ok' : 'warn'}>{`${confidencePercent(result.row.ocr.confidence)}%`}</Badge>
                    )}
                    {finished ? (
                      result.row.persons
                    ) : (
                      <Input
                        size="sm"
                        numeric
                        aria-label={`Persoane rândul ${source}`}
                        value={overrides.get(source)?.persons ?? result.row.persons}
                        onChange={(event) => onOverride(source, { persons: event.target.value })}
                      />
                    )}
                  </td>
                  <td>
                    <Badge tone={STATUS_TONES[result.status] ?? 'warn'}>{STATUS_LABELS[result.status]}</Badge>
                    <div className="import-wizard__message">{rowOutcome(result.apartmentId, outcomes) ?? result.message}</div>
                  </td>
                  <td>
                    {result.row.ocr && document && (
                      <Button size="sm" variant="ghost" aria-expanded={checking === source} onClick={() => setChecking(checking === source ? null : source)}>
                        Verifică sursa
                      </Button>
                    )}
                    {!finished && result.status === 'confirm' && (
                      <Button size="sm" variant="ghost" onClick={() => onOverride(source, { confirmed: true })}>
                        Confirmă
                      </Button>
                    )}
                    {!finished && (
                      <Button size="sm" variant="ghost" onClick={() => onOverride(source, { excluded: result.status !== 'excluded' })}>
                        {result.status === 'excluded' ? 'Include' : 'Exclude'}
                      </Button>
                    )}
                  </td>
                </tr>
              );
            })}
          </tbody>
        </table>
      </div>
      {checked?.ocr && document && <SourcePage document={document} page={checked.ocr.page} snippet={checked.ocr.snippet} />}
    </>
  );
}

function rowOutcome(apartmentId: number | null, outcomes: ReadonlyMap<number, ItemOutcome> | null): string | null {
  return outcomeText(apartmentId === null ? undefined : outcomes?.get(apartmentId));
}
