import { useState } from 'react';
import { MONTH_NAMES } from '../../../core/dates';
import type { Period } from '../../../core/WorkPeriod';
import { Button } from '../../../kit/Button';
import { Checkbox } from '../../../kit/Checkbox';
import { ConfirmDialog } from '../../../kit/ConfirmDialog';
import { ErrorState } from '../../../kit/ErrorState';
import { Field } from '../../../kit/Field';
import { Input } from '../../../kit/Input';
import { useResource } from '../../../kit/screen/useResource';
import { Select } from '../../../kit/Select';
import { Spinner } from '../../../kit/Spinner';
import { toast } from '../../../kit/toast';
import { ApartmentPicker } from '../../../domain/apartments/ApartmentPicker';
import { COLUMN_METHODS, methodLabel, METHOD_LABELS, type MonthExpense } from '../../../domain/distribution/distributionTypes';
import { loadInvoiceSettings, saveInvoiceSettings, settingsDiff, settingsValues, type InvoiceSettings, type SettingsValues } from '../../../domain/distribution/invoiceSettings';
import type { ReferenceData } from '../../../domain/distribution/referenceData';
import { setColumnMethod } from '../../../domain/distribution/distributionCalls';

export type InvoiceSettingsProps = {
  expense: MonthExpense;
  data: ReferenceData;
  period: Period;
  canWrite: boolean;
  /** How many of the month's invoices use each column by the column's method. */
  columnUses: (columnId: number) => number;
  onSaved: () => void;
  onColumnMethodChanged: () => void;
  /** Runs a write of this screen, so that its own change does not reload the month twice. */
  write: <R>(run: () => Promise<R>) => Promise<R>;
};

function SettingsForm({ expense, data, period, canWrite, columnUses, onSaved, onColumnMethodChanged, write, stored }: InvoiceSettingsProps & { stored: InvoiceSettings }) {
  const [values, setValues] = useState<SettingsValues>(() => settingsValues(stored, period));
  const [saving, setSaving] = useState(false);
  const column = data.columns.find((item) => item.id === values.categoryId) ?? null;
  const [method, setMethod] = useState<string>(column?.method ?? 'per_apartment');
  const [askMethod, setAskMethod] = useState(false);
  const { errors, changes } = settingsDiff(stored, values, period);
  const changed = Object.keys(changes).length > 0;
  const months = Number(values.monthsText);
  const change = (patch: Partial<SettingsValues>) => setValues({ ...values, ...patch });

  const save = async () => {
    if (!changed || Object.keys(errors).length > 0 || saving) return;
    setSaving(true);
    try {
      await write(() => saveInvoiceSettings(expense.id, changes));
      toast.ok('Setările facturii au fost salvate');
      onSaved();
    } catch (error) {
      toast.error(error, 'Nu am putut salva setările facturii');
    } finally {
      setSaving(false);
    }
  };

  const changeMethod = async () => {
    if (!column) return;
    setSaving(true);
    try {
      await write(() => setColumnMethod(column.id, method));
      toast.ok(`Metoda coloanei „${column.name}” a fost schimbată`, methodLabel(method));
      setAskMethod(false);
      onColumnMethodChanged();
    } catch (error) {
      toast.error(error, 'Nu am putut schimba metoda coloanei');
    } finally {
      setSaving(false);
    }
  };

  const methodOptions = [...COLUMN_METHODS, ...(column && !COLUMN_METHODS.includes(column.method) ? [column.method] : [])];
  const staircaseSet = new Set(values.staircaseIds);
  const uses = column ? columnUses(column.id) : 0;
  const years = [period.year - 2, period.year - 1, period.year, period.year + 1, period.year + 2];

  return (
    <div className="distribution-settings">
      <Field label="Coloana facturii" hint="Coloana în care intră factura când n-are linii proprii.">
        <Select
          disabled={!canWrite}
          value={values.categoryId}
          placeholder="Fără coloană"
          options={data.columns.filter((item) => item.is_active || item.id === values.categoryId).map((item) => ({ value: item.id, label: item.name }))}
          onChange={(id) => change({ categoryId: id === '' ? null : Number(id) })}
        />
      </Field>
      {column && (
        <Field label={`Metoda coloanei „${column.name}”`} hint="Metoda e a coloanei, nu a facturii: se aplică tuturor cheltuielilor de pe ea.">
          <div className="distribution-settings__inline">
            <Select
              disabled={!canWrite}
              aria-label="Metoda coloanei"
              value={method}
              options={methodOptions.map((key) => ({ value: key, label: METHOD_LABELS[key] }))}
              onChange={setMethod}
            />
            {canWrite && (
              <Button size="sm" disabled={method === column.method} onClick={() => setAskMethod(true)}>
                Schimbă metoda
              </Button>
            )}
          </div>
          {method !== column.method && (
            <p className="distribution-note">
              Schimbarea afectează toate cheltuielile de pe coloana „{column.name}” care nu au linii proprii, în toate lunile, nu doar factura aceasta.
            </p>
          )}
        </Field>
      )}
      <Field label="Aria facturii (scări)" hint="Fără nicio scară bifată, factura se împarte pe toată asociația.">
        <div className="distribution-settings__checks">
          {expense.mode === 'lines' && (
            <p className="distribution-note">
              Factura are linii proprii: fiecare linie își are aria și metoda, iar aria și excluderile de mai jos nu se aplică pe ele.
            </p>
          )}
          {data.staircases.map((staircase) => (
            <Checkbox
              key={staircase.id}
              disabled={!canWrite}
              checked={staircaseSet.has(staircase.id)}
              label={staircase.label}
              onChange={(checked) =>
                change({ staircaseIds: checked ? [...values.staircaseIds, staircase.id] : values.staircaseIds.filter((id) => id !== staircase.id) })
              }
            />
          ))}
        </div>
      </Field>
      <Field label="Apartamente excluse" hint="Nu plătesc nimic din factura aceasta (branșate separat, debranșate…).">
        <ApartmentPicker all={data.apartments} offered={data.apartments} selected={values.excludedIds} disabled={!canWrite} onChange={(excludedIds) => change({ excludedIds })} />
      </Field>
      <div className="distribution-settings__row">
        <Field label="Unități eligibile" hint="Numărul de unități pe care se împarte, dacă diferă de cel al apartamentelor." error={errors.eligibleText}>
          <Input disabled={!canWrite} numeric placeholder="Automat" value={values.eligibleText} onChange={(event) => change({ eligibleText: event.target.value })} />
        </Field>
        <Field label="Reținută până la" hint="Până atunci factura nu intră în liste.">
          <Input disabled={!canWrite} type="date" value={values.holdUntil} onChange={(event) => change({ holdUntil: event.target.value })} />
        </Field>
      </div>
      <div className="distribution-settings__row">
        <Field label="Pe câte luni" hint="1 = doar luna facturii." error={errors.monthsText}>
          <Input disabled={!canWrite} numeric value={values.monthsText} onChange={(event) => change({ monthsText: event.target.value })} />
        </Field>
        {months > 1 && (
          <>
            <Field label="Începe în">
              <Select
                disabled={!canWrite}
                value={values.startMonth}
                options={MONTH_NAMES.map((name, index) => ({ value: index + 1, label: name }))}
                onChange={(month) => change({ startMonth: Number(month) })}
              />
            </Field>
            <Field label="Anul">
              <Select disabled={!canWrite} value={values.startYear} options={years.map((year) => ({ value: year, label: String(year) }))} onChange={(year) => change({ startYear: Number(year) })} />
            </Field>
          </>
        )}
      </div>
      {canWrite && (
        <div>
          <Button variant="primary" loading={saving} disabled={!changed || Object.keys(errors).length > 0} onClick={() => void save()}>
            Salvează setările
          </Button>
        </div>
      )}
      <ConfirmDialog
        open={askMethod && column !== null}
        tone="warn"
        busy={saving}
        title="Schimbi metoda coloanei?"
        message={
          column
            ? `Coloana „${column.name}” trece pe „${methodLabel(method)}”. Se schimbă pentru toate cheltuielile de pe ea care se repartizează pe metoda categoriei${uses > 1 ? `, printre care ${uses} din luna aceasta` : ''}.`
            : undefined
        }
        confirmLabel="Schimbă metoda coloanei"
        onConfirm={() => void changeMethod()}
        onClose={() => setAskMethod(false)}
      />
    </div>
  );
}

export function InvoiceSettingsSection(props: InvoiceSettingsProps) {
  const [open, setOpen] = useState(false);
  const settings = useResource<InvoiceSettings | null>(
    ({ signal }) => (open ? loadInvoiceSettings(props.expense.id, signal) : Promise.resolve(null)),
    [open, props.expense.id],
    { followDataChanged: false },
  );
  return (
    <section className="distribution-panel__section">
      <div className="distribution-settings__head">
        <div>
          <h3 className="distribution-panel__heading">Setările facturii</h3>
          <p className="distribution-note">Coloana și metoda ei, aria și excluderile, întinderea pe mai multe luni, reținerea.</p>
        </div>
        <Button size="sm" variant="ghost" aria-expanded={open} onClick={() => setOpen(!open)}>
          {open ? 'Ascunde' : 'Arată'}
        </Button>
      </div>
      {open &&
        (settings.error ? (
          <ErrorState compact title="Nu am putut încărca setările facturii" error={settings.error} onRetry={settings.restart} />
        ) : settings.data ? (
          <SettingsForm key={props.expense.id} {...props} stored={settings.data} />
        ) : (
          <Spinner />
        ))}
    </section>
  );
}
