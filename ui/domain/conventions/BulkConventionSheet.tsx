import { useEffect, useMemo, useState } from 'react';
import { Badge } from '../../kit/Badge';
import { Button } from '../../kit/Button';
import { Checkbox } from '../../kit/Checkbox';
import { Field } from '../../kit/Field';
import { Hint } from '../../kit/Hint';
import { InlineNote } from '../../kit/InlineNote';
import { Input } from '../../kit/Input';
import { SearchField } from '../../kit/SearchField';
import { Section } from '../../kit/Section';
import { Segmented } from '../../kit/Segmented';
import { Select } from '../../kit/Select';
import { Sheet } from '../../kit/Sheet';
import { Switch } from '../../kit/Switch';
import { toast } from '../../kit/toast';
import { formatDecimal } from '../../core/format';
import { countLabel } from '../../core/plural';
import { createConventions, loadMonthStates, previewConventions } from './conventionCalls';
import {
  bulkBody,
  conflictNotice,
  conventionErrorText,
  createdText,
  creation,
  newBulkValues,
  previewBody,
  validateBulk,
  type BulkField,
  type BulkValues,
} from './conventionRules';
import {
  apartmentName,
  filterApartments,
  MONTH_STATE_LABELS,
  sheetApartments,
  withoutReading,
  type ApartmentFilters,
  type ConventionApartment,
} from './conventionApartments';
import { RULE_TYPES, type MonthState, type Preview, type RuleType } from './conventionTypes';
import { currentMonth } from './ConventionActions';
import './conventions.css';

export interface UtilityChoice {
  id: number;
  name: string;
  unit: string;
}

/** What the caller already knows: the bill generation's checks, the apartment panel or the readings grid. */
export interface BulkPreset {
  apartmentIds?: readonly number[];
  utilityTypeId?: number;
  /** "YYYY-MM" */
  fromMonth?: string;
}

export type BulkConventionSheetProps = {
  open: boolean;
  onClose: () => void;
  /** After a creation: the caller reloads. */
  onCreated: () => void;
  apartments: readonly ConventionApartment[];
  utilities: readonly UtilityChoice[];
  preset?: BulkPreset;
  /** Locked to this one apartment: no apartment step. */
  lockedApartmentId?: number;
};

const PREVIEW_DELAY_MS = 250;
const NO_FILTERS: ApartmentFilters = { building: '', staircase: '', search: '' };

function startValues(utilities: readonly UtilityChoice[], preset: BulkPreset | undefined): BulkValues {
  const utility = preset?.utilityTypeId ?? utilities[0]?.id;
  return newBulkValues({ utilityTypeId: utility === undefined ? '' : String(utility), fromMonth: preset?.fromMonth ?? currentMonth() });
}

/** The sheet that creates one convention for many apartments, with the preview the service computes. */
export function BulkConventionSheet(props: BulkConventionSheetProps) {
  if (!props.open) return null;
  return <BulkConventionBody {...props} />;
}

function BulkConventionBody({ onClose, onCreated, apartments, utilities, preset, lockedApartmentId }: BulkConventionSheetProps) {
  const [typed, setValues] = useState<BulkValues>(() => startValues(utilities, preset));
  // Types that arrive after the sheet opened still give it its first (or preset) utility.
  const fallbackUtility = String(preset?.utilityTypeId ?? utilities[0]?.id ?? '');
  const values = useMemo(() => (typed.utilityTypeId === '' ? { ...typed, utilityTypeId: fallbackUtility } : typed), [typed, fallbackUtility]);
  const [selected, setSelected] = useState<number[]>(() =>
    lockedApartmentId !== undefined ? [lockedApartmentId] : [...(preset?.apartmentIds ?? [])],
  );
  const [errors, setErrors] = useState<Partial<Record<BulkField, string>>>({});
  const [filters, setFilters] = useState<ApartmentFilters>(NO_FILTERS);
  const [states, setStates] = useState<Map<number, MonthState>>(new Map());
  const [preview, setPreview] = useState<{ key: string; result: Preview | null; error: string | null } | null>(null);
  const [skipConflicts, setSkipConflicts] = useState(false);
  const [creating, setCreating] = useState(false);
  const [notice, setNotice] = useState<string | null>(null);

  const utility = utilities.find((item) => String(item.id) === values.utilityTypeId);
  const unit = utility?.unit ?? 'mc';
  const set = (change: Partial<BulkValues>) => {
    setValues((current) => ({ ...current, ...change }));
    setErrors((current) => Object.fromEntries(Object.entries(current).filter(([key]) => !(key in change))));
  };

  const all = useMemo(() => sheetApartments(apartments), [apartments]);
  const shown = useMemo(() => filterApartments(all, filters), [all, filters]);
  const buildings = useMemo(() => [...new Set(all.map((apartment) => apartment.building))], [all]);
  const staircases = useMemo(
    () => [...new Set(all.filter((apartment) => filters.building === '' || apartment.building === filters.building).map((a) => a.staircase).filter(Boolean))],
    [all, filters.building],
  );

  const utilityId = values.utilityTypeId;
  const fromMonth = values.fromMonth;
  useEffect(() => {
    if (lockedApartmentId !== undefined || utilityId === '' || !/^\d{4}-\d{2}$/.test(fromMonth)) return;
    const controller = new AbortController();
    loadMonthStates(fromMonth, Number(utilityId), controller.signal).then(
      (found) => setStates(found),
      () => setStates(new Map()),
    );
    return () => controller.abort();
  }, [utilityId, fromMonth, lockedApartmentId]);

  const body = useMemo(() => previewBody(values, selected), [values, selected]);
  const bodyKey = body ? JSON.stringify(body) : '';
  useEffect(() => {
    if (!body) return;
    let alive = true;
    const timer = window.setTimeout(() => {
      previewConventions(body).then(
        (result) => alive && setPreview({ key: bodyKey, result, error: null }),
        (error: unknown) => alive && setPreview({ key: bodyKey, result: null, error: conventionErrorText(error) }),
      );
    }, PREVIEW_DELAY_MS);
    return () => {
      alive = false;
      window.clearTimeout(timer);
    };
    // The key stands for the body.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [bodyKey]);
  const current = preview && preview.key === bodyKey && body ? preview : null;
  const result = current?.result ?? null;
  const made = creation(values, selected, result, skipConflicts);
  const waiting = body !== null && current === null;

  const create = async () => {
    const found = validateBulk(values, selected);
    setErrors(found);
    const sent = bulkBody(values, selected, skipConflicts);
    if (Object.keys(found).length > 0 || !sent || !made.enabled || creating) return;
    setCreating(true);
    try {
      const answer = await createConventions(sent);
      toast.ok(createdText(answer.created), answer.skipped > 0 ? `${answer.skipped} sărite (conflicte)` : undefined);
      onCreated();
      onClose();
    } catch (error) {
      toast.error(conventionErrorText(error), 'Nu am putut crea convențiile');
      setCreating(false);
    }
  };

  const chosen = new Set(selected);
  const toggle = (id: number, on: boolean) => setSelected((list) => (on ? [...list, id] : list.filter((other) => other !== id)));
  const addShown = () => setSelected((list) => [...new Set([...list, ...shown.map((apartment) => apartment.id)])]);
  const onlyMissing = () => {
    const ids = withoutReading(shown, states);
    setNotice(ids.length === 0 ? 'Toate apartamentele afișate au citire sau convenție în luna aleasă' : null);
    setSelected(ids);
  };

  const valueHint =
    values.ruleType === 'per_person' ? 'Se înmulțește cu numărul de persoane declarat pentru lună (sau ultima declarație).' : undefined;

  return (
    <Sheet
      open
      onClose={onClose}
      width={760}
      title={lockedApartmentId !== undefined ? 'Convenție de consum' : 'Convenție de consum în masă'}
      subtitle="Cantitate facturată doar în lunile în care apartamentul nu are citire. O citire reală câștigă întotdeauna."
      footer={
        <>
          <Button onClick={onClose} disabled={creating}>
            Renunță
          </Button>
          <Button variant="primary" loading={creating} disabled={!made.enabled} onClick={() => void create()}>
            {made.label}
          </Button>
        </>
      }
    >
      <div className="conventions-sheet">
        <Section title="Utilitatea · Regula de calcul · Perioada · Motivul și aprobarea">
          <div className="conventions-form">
            <Field label="Contor / utilitate" required error={errors.utilityTypeId}>
              <Select
                options={utilities.map((item) => ({ value: String(item.id), label: `${item.name} (${item.unit})` }))}
                value={values.utilityTypeId}
                onChange={(utilityTypeId) => set({ utilityTypeId })}
              />
            </Field>
            <Field label="Regula convenției">
              <Segmented<RuleType>
                ariaLabel="Regula convenției"
                options={RULE_TYPES.map((rule) => ({ value: rule.value, label: rule.label, hint: rule.hint }))}
                value={values.ruleType}
                onChange={(ruleType) => set({ ruleType })}
              />
            </Field>
            {(values.ruleType === 'fixed' || values.ruleType === 'per_person') && (
              <Field
                label={values.ruleType === 'fixed' ? `Cantitate pe lună (${unit})` : `Cantitate pe persoană (${unit})`}
                required
                hint={valueHint}
                error={errors.value}
              >
                <Input
                  numeric
                  inputMode="decimal"
                  placeholder={values.ruleType === 'fixed' ? 'ex. 4' : 'ex. 3'}
                  suffix={values.ruleType === 'fixed' ? `${unit} / lună` : `${unit} / persoană / lună`}
                  value={values.value}
                  onChange={(event) => set({ value: event.target.value })}
                />
              </Field>
            )}
            {values.ruleType === 'average' && (
              <Field
                label="Numărul de luni din medie"
                required
                hint="Se iau ultimele luni cu citire reală dinainte de fiecare lună facturată; lunile fără citire nu intră în medie."
                error={errors.averageMonths}
              >
                <Input numeric inputMode="numeric" value={values.averageMonths} onChange={(event) => set({ averageMonths: event.target.value })} />
              </Field>
            )}
            {values.ruleType === 'copy_previous' && (
              <Hint>
                Se copiază consumul lunii dinaintea celei de început (citire sau convenție), ca cantitate fixă pentru fiecare apartament. Verifică
                valorile în previzualizare.
              </Hint>
            )}
            <div className="conventions-form__row">
              <Field label="De la luna" required error={errors.fromMonth}>
                <Input type="month" value={values.fromMonth} onChange={(event) => set({ fromMonth: event.target.value })} />
              </Field>
              {!values.openEnded && (
                <Field label="Până la luna (inclusiv)" required error={errors.toMonth}>
                  <Input type="month" value={values.toMonth} onChange={(event) => set({ toMonth: event.target.value })} />
                </Field>
              )}
            </div>
            <Checkbox
              checked={values.openEnded}
              label="Fără dată de sfârșit"
              hint="Rămâne valabilă până o încheie administratorul."
              onChange={(openEnded) => set({ openEnded, toMonth: openEnded ? '' : values.toMonth })}
            />
            <Field
              label="Motiv"
              required
              hint="Ce justifică convenția (fără contor, contor defect, citire netransmisă) și pe ce se bazează."
              error={errors.reason}
            >
              <Input value={values.reason} onChange={(event) => set({ reason: event.target.value })} />
            </Field>
            <div className="conventions-form__row">
              <Field label="Aprobat de" hint="Hotărârea AGA / comitet, nr. și data">
                <Input value={values.approvedBy} placeholder="ex. AGA 12.03.2026" onChange={(event) => set({ approvedBy: event.target.value })} />
              </Field>
              <Field label="Data aprobării">
                <Input type="date" value={values.approvedAt} onChange={(event) => set({ approvedAt: event.target.value })} />
              </Field>
            </div>
            <InlineNote>
              De verificat cu contabilul / juristul: convenția trebuie hotărâtă și consemnată de Adunarea Generală (sau comitet, conform
              regulamentului), iar cantitatea folosită trebuie să rămână justificabilă.
            </InlineNote>
          </div>
        </Section>

        {lockedApartmentId === undefined && (
          <Section title="Apartamentele">
            <p className="conventions-sheet__caption">Apartament · starea lunii aleasă</p>
            <div className="conventions-sheet__filters">
              <Select
                aria-label="Bloc"
                placeholder="Toate blocurile"
                options={buildings.map((name) => ({ value: name, label: name }))}
                value={filters.building}
                onChange={(building) => setFilters({ ...filters, building, staircase: '' })}
              />
              <Select
                aria-label="Scară"
                placeholder="Toate scările"
                options={staircases.map((name) => ({ value: name, label: name }))}
                value={filters.staircase}
                onChange={(staircase) => setFilters({ ...filters, staircase })}
              />
              <SearchField value={filters.search} placeholder="Caută apartamentul" width={180} onInput={(search) => setFilters({ ...filters, search })} />
            </div>
            <div className="conventions-sheet__actions">
              <Button size="sm" onClick={addShown}>
                Selectează afișate ({shown.length})
              </Button>
              <Button size="sm" title="Apartamentele fără citire și fără convenție în luna aleasă, inclusiv cele fără contor" onClick={onlyMissing}>
                Doar cele fără citire
              </Button>
              <Button size="sm" variant="ghost" disabled={selected.length === 0} onClick={() => setSelected([])}>
                Șterge selecția
              </Button>
              <span className="conventions-sheet__count">{countLabel(selected.length, 'apartament ales', 'apartamente alese')}</span>
            </div>
            {notice && <Hint>{notice}</Hint>}
            {errors.apartmentIds && <p className="conventions-form__error">{errors.apartmentIds}</p>}
            <ul className="conventions-sheet__apartments" aria-label="Apartamentele">
              {shown.map((apartment) => {
                const state = MONTH_STATE_LABELS[states.get(apartment.id) ?? 'none'];
                return (
                  <li key={apartment.id}>
                    <Checkbox
                      checked={chosen.has(apartment.id)}
                      ariaLabel={apartmentName(apartment)}
                      label={`Ap. ${apartment.number}`}
                      hint={[apartment.building, apartment.staircase].filter(Boolean).join(' · ')}
                      onChange={(on) => toggle(apartment.id, on)}
                    />
                    <Badge tone={state.tone}>{state.label}</Badge>
                  </li>
                );
              })}
            </ul>
          </Section>
        )}

        <Section title="Previzualizare">
          {!body ? (
            <Hint>Alege utilitatea, apartamentele și regula ca să vezi ce consum rezultă.</Hint>
          ) : waiting ? (
            <Hint>Se calculează…</Hint>
          ) : current?.error ? (
            <p className="conventions-form__error">{current.error}</p>
          ) : (
            result && <PreviewTable preview={result} unit={unit} perPerson={values.ruleType === 'per_person'} />
          )}
          {result && result.conflicts > 0 && (
            <div className="conventions-sheet__conflicts">
              <InlineNote>{conflictNotice(result.conflicts)}</InlineNote>
              <Switch checked={skipConflicts} label="Sari peste apartamentele cu conflict" onChange={setSkipConflicts} />
            </div>
          )}
        </Section>
      </div>
    </Sheet>
  );
}

function PreviewTable({ preview, unit, perPerson }: { preview: Preview; unit: string; perPerson: boolean }) {
  const summary = `${countLabel(preview.count, 'apartament', 'apartamente')}${preview.withReading > 0 ? ` · ${preview.withReading} cu citire în lună` : ''}`;
  return (
    <div className="conventions-preview">
      <table className="conventions-preview__table">
        <thead>
          <tr>
            <th>Apartament</th>
            {perPerson && <th className="is-numeric">Pers.</th>}
            <th className="is-numeric">Consum ({unit})</th>
            <th>Observații</th>
          </tr>
        </thead>
        <tbody>
          {preview.rows.map((row) => (
            <tr key={row.apartmentId}>
              <td>{row.apartment}</td>
              {perPerson && <td className="is-numeric">{formatDecimal(row.persons, 2)}</td>}
              <td className="is-numeric">{formatDecimal(row.quantity, 3)}</td>
              <td>
                <span className="conventions-preview__notes">
                  {row.conflict && <Badge tone="danger">{row.conflict}</Badge>}
                  {row.hasReading && <span>are citire în lună: nu se aplică</span>}
                  {row.note && <span>{row.note}</span>}
                </span>
              </td>
            </tr>
          ))}
        </tbody>
        <tfoot>
          <tr>
            <td colSpan={perPerson ? 2 : 1}>Total / lună</td>
            <td className="is-numeric">{formatDecimal(preview.totalQuantity, 3)}</td>
            <td>{summary}</td>
          </tr>
        </tfoot>
      </table>
    </div>
  );
}
