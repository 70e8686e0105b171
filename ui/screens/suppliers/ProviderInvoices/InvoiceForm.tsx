import { Button } from '../../../kit/Button';
import { Field } from '../../../kit/Field';
import { useFieldLink } from '../../../kit/FieldContext';
import { DateField } from '../../../kit/DateField';
import { InlineError } from '../../../kit/InlineError';
import { Input } from '../../../kit/Input';
import { MoneyField } from '../../../kit/MoneyField';
import { Select } from '../../../kit/Select';
import { formatDate, MONTH_NAMES } from '../../../core/dates';
import { formatLei } from '../../../core/format';
import type { Provider } from '../../../domain/providers/providerCalls';
import type { SimilarInvoice } from '../../../domain/invoices/invoiceCalls';
import {
  consumptionYears,
  isOptionError,
  NUMBER_MAX,
  VAT_RATES,
  withIssueDate,
  withNet,
  withRate,
  withTotal,
  type InvoiceFormErrors,
  type InvoiceFormValues,
} from '../../../domain/invoices/invoiceForm';
import { lei } from '../../../domain/invoices/invoiceTypes';
import { DistributionSection, type CategoryChoice, type DistributionSectionProps } from './DistributionSection';

export interface DuplicateWarning {
  similar: SimilarInvoice[];
  /** The service refused the save as a duplicate: the next save forces it. */
  refused: boolean;
  message?: string;
}

export type InvoiceFormProps = {
  values: InvoiceFormValues;
  errors: InvoiceFormErrors;
  adding: boolean;
  providers: readonly Provider[];
  categories: readonly CategoryChoice[];
  duplicate: DuplicateWarning | null;
  checking: boolean;
  /** Asks the service for similar invoices with these values. */
  onCheckDuplicate: (values: InvoiceFormValues) => void;
  distribution: Omit<DistributionSectionProps, 'options' | 'onChange' | 'categoryId' | 'categories' | 'totalBani' | 'period' | 'adding' | 'errors' | 'disabled'>;
  /** Present for users who may create a category here. */
  onNewCategory?: () => void;
  readOnly?: boolean;
  onChange: (values: InvoiceFormValues) => void;
};

function similarLine(similar: SimilarInvoice): string {
  return `${similar.number} · ${formatLei(lei(similar.totalBani))} · ${formatDate(similar.issueDate)}${similar.exact ? ' · același număr' : ' · sumă și dată identice'}`;
}

export function InvoiceForm(props: InvoiceFormProps) {
  const { values, errors, onChange, readOnly, duplicate } = props;
  const set = <K extends keyof InvoiceFormValues>(key: K, value: InvoiceFormValues[K]) => onChange({ ...values, [key]: value });
  const year = Number(values.year);
  const month = Number(values.month);
  const vat = values.netBani !== null && values.totalBani !== null ? values.totalBani - values.netBani : null;

  return (
    <div className="invoice-form">
      {errors.form && <InlineError>{errors.form}</InlineError>}
      <div className="invoice-form__row">
        <Field label="Furnizor" required error={errors.providerId}>
          <Select
            placeholder="Alege furnizorul"
            options={props.providers.map((provider) => ({ value: String(provider.id), label: provider.name }))}
            value={values.providerId}
            disabled={readOnly}
            onChange={(providerId) => {
              const next = { ...values, providerId };
              onChange(next);
              props.onCheckDuplicate(next);
            }}
          />
        </Field>
        <div className="invoice-form__category">
          <Field label="Categorie de cheltuieli" required error={errors.categoryId}>
            <Select
              placeholder="Alege categoria"
              options={props.categories.map((category) => ({ value: String(category.id), label: category.name }))}
              value={values.categoryId}
              disabled={readOnly}
              onChange={(categoryId) => set('categoryId', categoryId)}
            />
          </Field>
          {props.onNewCategory && !readOnly && (
            <Button variant="ghost" size="sm" icon="plus" onClick={props.onNewCategory}>
              Categorie nouă
            </Button>
          )}
        </div>
      </div>
      <Field
        label="Serie și număr factură"
        required
        hint={props.checking ? 'Verific dacă există deja…' : 'Seria și numărul se scriu împreună, cum apar pe factură.'}
        error={errors.number}
      >
        <Input
          value={values.number}
          maxLength={NUMBER_MAX + 10}
          placeholder="ex. TEB 7 160173"
          disabled={readOnly}
          onChange={(e) => set('number', e.target.value)}
          onBlur={() => props.onCheckDuplicate(values)}
        />
      </Field>
      {duplicate && (duplicate.similar.length > 0 || duplicate.refused) && (
        <div className="invoice-form__duplicate" role="alert">
          <strong>
            {duplicate.refused && duplicate.message
              ? duplicate.message
              : `Există deja ${duplicate.similar.length === 1 ? 'o factură asemănătoare' : 'facturi asemănătoare'} la acest furnizor.`}
          </strong>
          <ul>
            {duplicate.similar.map((similar, i) => (
              <li key={i}>{similarLine(similar)}</li>
            ))}
          </ul>
          {duplicate.refused && <span>Dacă e într-adevăr o factură nouă, apasă din nou „Salvează oricum".</span>}
        </div>
      )}
      <div className="invoice-form__row">
        <Field label="Data emiterii" required error={errors.issueDate}>
          <DateField value={values.issueDate} disabled={readOnly} onChange={(date) => onChange(withIssueDate(values, date))} />
        </Field>
        <Field label="Data scadenței" hint="Opțional." error={errors.dueDate}>
          <DateField value={values.dueDate} min={values.issueDate || undefined} disabled={readOnly} onChange={(date) => set('dueDate', date)} />
        </Field>
      </div>
      <p className="invoice-form__hint">Perioada de consum e luna pentru care se repartizează cheltuiala.</p>
      <div className="invoice-form__row">
        <Field label="Luna de consum" required error={errors.month}>
          <Select
            options={MONTH_NAMES.map((name, i) => ({ value: String(i + 1), label: name }))}
            value={values.month}
            disabled={readOnly}
            onChange={(value) => set('month', value)}
          />
        </Field>
        <Field label="Anul de consum" required error={errors.year}>
          <Select
            options={consumptionYears().map((y) => ({ value: String(y), label: String(y) }))}
            value={values.year}
            disabled={readOnly}
            onChange={(value) => set('year', value)}
          />
        </Field>
      </div>
      {!readOnly && (
        <div className="invoice-form__row">
          <Field label="Sumă fără TVA">
            <MoneyField value={values.netBani === null ? null : lei(values.netBani)} onChange={(net) => onChange(withNet(values, net === null ? null : Math.round(net * 100)))} />
          </Field>
          <Field label="Cotă TVA">
            <Select
              options={VAT_RATES.map((rate) => ({ value: String(rate), label: `${rate} %` }))}
              value={String(values.vatRate)}
              onChange={(rate) => onChange(withRate(values, Number(rate)))}
            />
          </Field>
        </div>
      )}
      <div className="invoice-form__row">
        <Field label="Total factură" required error={errors.totalBani}>
          <MoneyField
            value={values.totalBani === null ? null : lei(values.totalBani)}
            disabled={readOnly}
            onChange={(total) => {
              const next = withTotal(values, total === null ? null : Math.round(total * 100));
              onChange(next);
              props.onCheckDuplicate(next);
            }}
          />
        </Field>
        <Field label="Deja plătit" hint="Lasă gol dacă nu s-a plătit nimic." error={errors.paidBani}>
          <MoneyField
            value={values.paidBani === null ? null : lei(values.paidBani)}
            disabled={readOnly}
            onChange={(paid) => set('paidBani', paid === null ? null : Math.round(paid * 100))}
          />
        </Field>
      </div>
      {vat !== null && <p className="invoice-form__hint">TVA calculat: {formatLei(lei(vat))}. Serverul păstrează doar totalul facturii.</p>}
      <DistributionSection
        {...props.distribution}
        options={values.options}
        onChange={(options) => set('options', options)}
        categoryId={values.categoryId}
        categories={props.categories}
        totalBani={values.totalBani}
        period={Number.isInteger(year) && year > 0 && month >= 1 && month <= 12 ? { year, month } : null}
        adding={props.adding}
        errors={Object.fromEntries(Object.entries(errors).filter(([key]) => isOptionError(key)))}
        disabled={readOnly}
      />
      <Field label="Observații" hint="Opțional. Rămân la factură și se văd în detalii." error={errors.notes}>
        <NotesArea value={values.notes} disabled={readOnly} onChange={(notes) => set('notes', notes)} />
      </Field>
    </div>
  );
}

/** A text area tied to its field's label and note, as the kit's inputs are. */
function NotesArea({ value, disabled, onChange }: { value: string; disabled?: boolean | undefined; onChange: (value: string) => void }) {
  const field = useFieldLink();
  return (
    <textarea
      id={field?.id}
      aria-describedby={field?.describedBy}
      aria-invalid={field?.invalid || undefined}
      className="invoice-form__notes"
      value={value}
      maxLength={2000}
      rows={3}
      disabled={disabled}
      onChange={(e) => onChange(e.target.value)}
    />
  );
}
