import { useId, useState } from 'react';
import { Button } from '../../../kit/Button';
import { DateField } from '../../../kit/DateField';
import { Field } from '../../../kit/Field';
import { IconButton } from '../../../kit/IconButton';
import { IconChevronDown, IconChevronRight } from '../../../kit/icons';
import { InlineError } from '../../../kit/InlineError';
import { Input } from '../../../kit/Input';
import { Select } from '../../../kit/Select';
import { Skeleton } from '../../../kit/Skeleton';
import { Switch } from '../../../kit/Switch';
import { formatLei } from '../../../core/format';
import { MONTH_NAMES } from '../../../core/dates';
import { pluralRo } from '../../../core/plural';
import { ApartmentPicker } from '../../../domain/apartments/ApartmentPicker';
import { StaircaseChips } from '../../../domain/apartments/StaircaseChips';
import { apartmentsOnStaircases, toggleStaircase, type CatalogueState } from '../../../domain/apartments/apartmentCatalogue';
import {
  fillLastSplit,
  MAX_SPLITS,
  methodLabel,
  monthlyShareText,
  monthsOf,
  newSplit,
  optionsSummary,
  splitSum,
  turnSplitting,
  type DistributionOptions,
  type InvoiceSplit,
} from '../../../domain/invoices/distributionOptions';
import { lei } from '../../../domain/invoices/invoiceTypes';
import type { SimulationResult } from '../../../domain/invoices/invoiceCalls';
import type { SimulationState } from './useSimulation';

export interface CategoryChoice {
  id: number;
  name: string;
  method: string;
}

export type DistributionSectionProps = {
  open: boolean;
  onToggle: () => void;
  options: DistributionOptions;
  onChange: (options: DistributionOptions) => void;
  categoryId: string;
  categories: readonly CategoryChoice[];
  totalBani: number | null;
  period: { year: number; month: number } | null;
  adding: boolean;
  suggested?: boolean;
  catalogue: CatalogueState;
  onRetryCatalogue: () => void;
  simulation: SimulationState;
  onRetrySimulation: () => void;
  errors: Partial<Record<string, string>>;
  disabled?: boolean;
};

// Errors the section shows beside a field of its own; the others go on top of it.
const OWN_FIELDS = ['eligible_units', 'distribution_months', 'distribution_start_year', 'distribution_start_month', 'hold_until'];

const startYears = (): number[] => {
  const years: number[] = [];
  for (let year = new Date().getFullYear() + 3; year >= 2020; year--) years.push(year);
  return years;
};

const apartmentsWord = (n: number) => pluralRo(n, 'apartament', 'apartamente', 'de apartamente');

export function DistributionSection(props: DistributionSectionProps) {
  const { open, options, onChange, catalogue, errors, disabled, adding } = props;
  const bodyId = useId();
  const staircases = catalogue.status === 'ready' ? catalogue.staircases : [];
  const set = <K extends keyof DistributionOptions>(key: K, value: DistributionOptions[K]) => onChange({ ...options, [key]: value });
  // The staircase and exclusion fields exist only once the catalogue is loaded.
  const own = catalogue.status === 'ready' ? [...OWN_FIELDS, 'staircase_ids', 'excluded_apartment_ids'] : OWN_FIELDS;
  const loose = Object.entries(errors).filter(([key, message]) => message && !own.includes(key) && !/^splits\.\d+\.percent$/.test(key));
  const category = props.categories.find((choice) => String(choice.id) === props.categoryId);
  const months = monthsOf(options);

  return (
    <section className="invoice-distribution">
      <button
        type="button"
        className="invoice-distribution__header"
        aria-expanded={open}
        aria-controls={bodyId}
        onClick={props.onToggle}
      >
        {open ? <IconChevronDown size={16} /> : <IconChevronRight size={16} />}
        <span className="invoice-distribution__title">Opțiuni de repartizare</span>
        <span className="invoice-distribution__summary" title={optionsSummary(options, staircases, props.suggested)}>
          {optionsSummary(options, staircases, props.suggested)}
        </span>
      </button>
      {open && (
        <div id={bodyId} className="invoice-distribution__body">
          {loose.length > 0 && <InlineError>{loose.map(([, message]) => message).join(' ')}</InlineError>}
          <div className="invoice-distribution__method">
            {category ? (
              <span>
                <strong>{methodLabel(category.method)}</strong> · {category.name}
              </span>
            ) : (
              <span>Alege categoria de cheltuieli ca să vezi metoda.</span>
            )}
            <span className="invoice-distribution__note">
              Metoda se stabilește pe categorie. Pentru linii proprii pe această factură (pe scară, grup sau sume manuale) deschide-o din
              Repartizare după ce o salvezi.
            </span>
          </div>
          <AreaFields {...props} />
          <div className="invoice-distribution__row">
            <Field
              label="Unități eligibile"
              hint="Câte apartamente plătesc cheltuiala; lasă gol pentru toate. Suma se împarte la acest număr."
              error={errors.eligible_units}
            >
              <Input value={options.eligible} placeholder="toate" inputMode="numeric" numeric disabled={disabled} onChange={(e) => set('eligible', e.target.value)} />
            </Field>
            <Field label="Repartizare pe luni" hint="1 = o singură lună." error={errors.distribution_months}>
              <Input value={options.months} inputMode="numeric" numeric disabled={disabled} onChange={(e) => set('months', e.target.value)} />
            </Field>
          </div>
          {months > 1 && (
            <>
              <div className="invoice-distribution__row">
                <Field label="Prima lună" error={errors.distribution_start_month}>
                  <Select
                    placeholder="Luna de consum"
                    options={MONTH_NAMES.map((name, i) => ({ value: String(i + 1), label: name }))}
                    value={options.startMonth}
                    disabled={disabled}
                    onChange={(month) => set('startMonth', month)}
                  />
                </Field>
                <Field label="Primul an" error={errors.distribution_start_year}>
                  <Select
                    placeholder="Anul de consum"
                    options={startYears().map((year) => ({ value: String(year), label: String(year) }))}
                    value={options.startYear}
                    disabled={disabled}
                    onChange={(year) => set('startYear', year)}
                  />
                </Field>
              </div>
              <p className="invoice-distribution__share">{monthlyShareText(props.totalBani, options, props.period, formatLei)}</p>
            </>
          )}
          <Field label="Reține până la" hint="Nu intră în repartizare înainte de această dată." error={errors.hold_until}>
            <DateField value={options.holdUntil} disabled={disabled} onChange={(date) => set('holdUntil', date)} />
          </Field>
          <Switch
            checked={options.held}
            label="Reține factura (nu o distribui încă)"
            hint="Factura rămâne înregistrată, dar nu intră în listele de plată până nu o eliberezi."
            disabled={disabled}
            onChange={(held) => set('held', held)}
          />
          {adding ? (
            <Splits {...props} />
          ) : (
            <p className="invoice-distribution__note">Împărțirea procentuală în mai multe înregistrări se face doar la adăugarea facturii.</p>
          )}
          <SimulationView state={props.simulation} months={months} onRetry={props.onRetrySimulation} />
        </div>
      )}
    </section>
  );
}

function AreaFields({ options, onChange, catalogue, onRetryCatalogue, errors, disabled }: DistributionSectionProps) {
  if (catalogue.status === 'error')
    return (
      <div className="invoice-distribution__catalogue">
        <InlineError>{catalogue.message}</InlineError>
        <p className="invoice-distribution__note">
          Până se încarcă scările și apartamentele, alegerea lor nu se trimite: factura își păstrează repartizarea de acum.
        </p>
        <Button size="sm" icon="refresh" onClick={onRetryCatalogue}>
          Încearcă din nou
        </Button>
      </div>
    );
  if (catalogue.status !== 'ready')
    return (
      <div className="invoice-distribution__catalogue" aria-busy="true">
        <Skeleton h={28} />
        <Skeleton h={120} />
      </div>
    );
  const chosen = options.staircaseIds;
  return (
    <>
      <Field label="Scări" hint={chosen.length > 1 ? `Factura se repartizează pe ${chosen.length} scări.` : undefined} error={errors.staircase_ids}>
        <StaircaseChips
          staircases={catalogue.staircases}
          chosen={chosen}
          disabled={disabled}
          onWholeAssociation={() => onChange({ ...options, staircaseIds: [] })}
          onToggle={(id) => {
            const area = toggleStaircase({ staircaseIds: chosen, excludedIds: options.excluded }, id, catalogue.apartments);
            onChange({ ...options, staircaseIds: area.staircaseIds, excluded: area.excludedIds });
          }}
        />
      </Field>
      <Field
        label="Apartamente excluse"
        hint="Apartamentele care nu plătesc această cheltuială (de exemplu cele fără branșament)."
        error={errors.excluded_apartment_ids}
      >
        <ApartmentPicker
          all={catalogue.apartments}
          offered={apartmentsOnStaircases(catalogue.apartments, chosen)}
          selected={options.excluded}
          disabled={disabled}
          onChange={(excluded) => onChange({ ...options, excluded })}
        />
      </Field>
    </>
  );
}

function Splits({ options, onChange, categories, catalogue, errors, disabled }: DistributionSectionProps) {
  const setSplits = (splits: InvoiceSplit[]) => onChange({ ...options, splits });
  const update = (key: number, change: Partial<InvoiceSplit>) =>
    setSplits(options.splits.map((split) => (split.key === key ? { ...split, ...change } : split)));
  return (
    <div className="invoice-splits">
      <Switch
        checked={options.splitOn}
        label="Împarte factura procentual"
        hint="Ex.: gaz 20% părți comune, 80% apartamentele branșate. Factura devine câte o înregistrare pe linie."
        disabled={disabled}
        onChange={(on) => onChange(turnSplitting(options, on))}
      />
      {options.splitOn && (
        <>
          {options.splits.map((split, i) => (
            <div key={split.key} className="invoice-splits__line">
              <div className="invoice-splits__fields">
                <Field label={`Linia ${i + 1}`} error={errors[`splits.${i}.percent`]}>
                  <Input
                    value={split.percent}
                    aria-label={`Procentul liniei ${i + 1}`}
                    numeric
                    inputMode="decimal"
                    suffix="%"
                    disabled={disabled}
                    onChange={(e) => update(split.key, { percent: e.target.value })}
                  />
                </Field>
                <Field label="Denumire">
                  <Input
                    value={split.label}
                    maxLength={100}
                    placeholder={i === 0 ? 'Denumire (ex. părți comune)' : 'Denumire (ex. apartamente branșate)'}
                    disabled={disabled}
                    onChange={(e) => update(split.key, { label: e.target.value })}
                  />
                </Field>
                <Field label="Categorie">
                  <Select
                    placeholder="Aceeași categorie ca factura"
                    options={categories.map((c) => ({ value: String(c.id), label: c.name }))}
                    value={split.categoryId}
                    disabled={disabled}
                    onChange={(categoryId) => update(split.key, { categoryId })}
                  />
                </Field>
                <IconButton
                  icon="trash"
                  label={`Scoate linia ${i + 1}`}
                  disabled={disabled || options.splits.length <= 2}
                  onClick={() => setSplits(options.splits.filter((other) => other.key !== split.key))}
                />
              </div>
              {catalogue.status === 'ready' && (
                <>
                  <Button variant="ghost" size="sm" onClick={() => update(split.key, { pickerOpen: !split.pickerOpen })}>
                    {split.excluded.length > 0 ? `Apartamente excluse pe linie: ${split.excluded.length}` : 'Exclude apartamente pe această linie'}
                  </Button>
                  {split.pickerOpen && (
                    <ApartmentPicker
                      all={catalogue.apartments}
                      offered={apartmentsOnStaircases(catalogue.apartments, options.staircaseIds)}
                      selected={split.excluded}
                      disabled={disabled}
                      onChange={(excluded) => update(split.key, { excluded })}
                    />
                  )}
                </>
              )}
            </div>
          ))}
          <div className="invoice-splits__actions">
            <Button size="sm" icon="plus" disabled={disabled || options.splits.length >= MAX_SPLITS} onClick={() => setSplits([...options.splits, newSplit('')])}>
              Adaugă o linie
            </Button>
            <Button size="sm" variant="ghost" disabled={disabled} onClick={() => setSplits(fillLastSplit(options.splits))}>
              Completează ultima linie cu restul
            </Button>
            <span className="invoice-splits__total">Total {String(splitSum(options.splits)).replace('.', ',')}%</span>
          </div>
        </>
      )}
    </div>
  );
}

function SimulationBlock({ title, result, months }: { title: string | null; result: SimulationResult; months: number }) {
  const [unfolded, setUnfolded] = useState(false);
  const perMonth = months > 1 ? ' pe lună' : '';
  const values = result.amounts.map((amount) => amount.bani);
  const min = values.length > 0 ? Math.min(...values) : 0;
  const max = values.length > 0 ? Math.max(...values) : 0;
  const same = max - min < 1;
  return (
    <div className="invoice-simulation__block">
      {title && <div className="invoice-simulation__title">{title}</div>}
      {result.count === 0 ? (
        <div>Nu ajunge la niciun apartament: verifică scările și excluderile.</div>
      ) : (
        <div>
          {result.count} {apartmentsWord(result.count)} ·{' '}
          {same ? `${formatLei(lei(min))} fiecare` : `între ${formatLei(lei(min))} și ${formatLei(lei(max))}`}
          {perMonth}
        </div>
      )}
      {result.isEstimate && (
        <div className="invoice-distribution__note">
          Estimare: metoda „{methodLabel(result.method)}” folosește indexurile contoarelor, pe care nu le avem încă pentru această factură.
        </div>
      )}
      {!same && result.count > 0 && (
        <>
          <Button variant="ghost" size="sm" aria-expanded={unfolded} onClick={() => setUnfolded(!unfolded)}>
            Vezi pe apartamente
          </Button>
          {unfolded && (
            <ul className="invoice-simulation__list">
              {result.amounts.map((amount, i) => (
                <li key={i}>
                  {amount.number}: {formatLei(lei(amount.bani))}
                </li>
              ))}
            </ul>
          )}
        </>
      )}
    </div>
  );
}

function SimulationView({ state, months, onRetry }: { state: SimulationState; months: number; onRetry: () => void }) {
  return (
    <div className="invoice-simulation" aria-live="polite">
      <div className="invoice-simulation__heading">Cât plătește fiecare apartament</div>
      {state.status === 'idle' && <div className="invoice-distribution__note">Alege categoria și scrie totalul ca să vezi cât plătește fiecare apartament.</div>}
      {state.status === 'loading' && <div className="invoice-distribution__note">Calculez repartizarea…</div>}
      {state.status === 'error' && (
        <div className="invoice-simulation__error">
          <span>
            {state.message} Poți salva oricum.
          </span>
          <Button size="sm" icon="refresh" onClick={onRetry}>
            Încearcă din nou
          </Button>
        </div>
      )}
      {state.status === 'ready' &&
        state.blocks.map((block, i) => <SimulationBlock key={i} title={block.title} result={block.result} months={months} />)}
    </div>
  );
}
