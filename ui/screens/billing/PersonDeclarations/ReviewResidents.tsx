import { Badge } from '../../../kit/Badge';
import { Button } from '../../../kit/Button';
import { Select } from '../../../kit/Select';
import type { Tone } from '../../../kit/tone';
import type { DeclarationUnit } from '../../../domain/declarations/declarationUnits';
import type { ItemOutcome } from '../../../domain/declarations/importSending';
import { maskPersonalCodes } from '../../../domain/declarations/personalCodes';
import { PERSON_STATUS_LABELS, QUALITY_LABELS, type PersonOverride, type PersonResult, type PersonStatus, type Quality } from '../../../domain/declarations/residentRows';

export type ReviewResidentsProps = {
  persons: PersonResult[];
  byId: ReadonlyMap<number, DeclarationUnit>;
  outcomes: ReadonlyMap<string, ItemOutcome> | null;
  finished: boolean;
  onOverride: (key: string, change: PersonOverride) => void;
};

const STATUS_TONES: Partial<Record<PersonStatus, Tone>> = { add: 'ok', update: 'info', unchanged: 'neutral', excluded: 'neutral' };
const QUALITIES = (Object.keys(QUALITY_LABELS) as Quality[]).map((value) => ({ value, label: QUALITY_LABELS[value] }));

/** The persons the import proposes, each with its quality to change and its own exclusion. */
export function ReviewResidents({ persons, byId, outcomes, finished, onOverride }: ReviewResidentsProps) {
  return (
    <div className="import-wizard__rows">
      <table aria-label="Locatari noi">
        <thead>
          <tr>
            <th>Rând</th>
            <th>Apartament</th>
            <th>Persoana</th>
            <th>Calitate</th>
            <th>Stare</th>
            <th />
          </tr>
        </thead>
        <tbody>
          {persons.map((person) => {
            const { candidate } = person;
            const unit = candidate.apartmentId === null ? undefined : byId.get(candidate.apartmentId);
            const name = candidate.name.problem ? candidate.text : `${candidate.name.last} ${candidate.name.first}`;
            const changeable = !finished && (person.status === 'add' || person.status === 'update' || person.status === 'unchanged');
            return (
              <tr key={candidate.key} data-status={person.status}>
                <td>{candidate.source}</td>
                <td>{unit?.number ?? '—'}</td>
                <td>{maskPersonalCodes(name)}</td>
                <td>
                  {changeable ? (
                    <Select
                      size="sm"
                      aria-label={`Calitatea pentru ${name}`}
                      options={QUALITIES}
                      value={person.quality}
                      onChange={(value) => onOverride(candidate.key, { role: value as Quality })}
                    />
                  ) : (
                    QUALITY_LABELS[person.quality]
                  )}
                </td>
                <td>
                  <Badge tone={STATUS_TONES[person.status] ?? 'warn'}>{PERSON_STATUS_LABELS[person.status]}</Badge>
                  <div className="import-wizard__message">{maskPersonalCodes(outcomeText(outcomes?.get(candidate.key)) ?? person.message)}</div>
                </td>
                <td>
                  {!finished && (
                    <Button size="sm" variant="ghost" onClick={() => onOverride(candidate.key, { excluded: person.status !== 'excluded' })}>
                      {person.status === 'excluded' ? 'Include' : 'Exclude'}
                    </Button>
                  )}
                </td>
              </tr>
            );
          })}
        </tbody>
      </table>
    </div>
  );
}

export function outcomeText(outcome: ItemOutcome | undefined): string | null {
  if (!outcome) return null;
  if (outcome.state === 'done') return 'Aplicat.';
  if (outcome.state === 'failed') return `Eșuat la trimitere: ${outcome.error}`;
  return 'Anulat.';
}
