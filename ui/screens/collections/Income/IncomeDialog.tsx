import { useState } from 'react';
import { DialogActions } from '../../../kit/DialogActions';
import { Checkbox } from '../../../kit/Checkbox';
import { DateField } from '../../../kit/DateField';
import { Dialog } from '../../../kit/Dialog';
import { Field } from '../../../kit/Field';
import { Input } from '../../../kit/Input';
import { MoneyField } from '../../../kit/MoneyField';
import { Select } from '../../../kit/Select';
import { toast } from '../../../kit/toast';
import { changedFrom, useDiscardGuard } from '../../../kit/useDiscardGuard';
import { formatDate } from '../../../core/dates';
import { errorMessage } from '../../../core/errorMessage';
import { serviceFieldError } from '../../../core/serviceFieldErrors';
import {
  INCOME_CATEGORIES,
  INCOME_DOCUMENT_TYPES,
  INCOME_PAYMENT_METHODS,
  paymentMethodLabel,
  saveIncome,
  validateIncome,
  type IncomeValues,
} from '../../../domain/cashbook/income';

const CATEGORY_OPTIONS = INCOME_CATEGORIES.map(({ key, label }) => ({ value: key, label }));
const DOCUMENT_OPTIONS = [{ value: '', label: '—' }, ...Object.entries(INCOME_DOCUMENT_TYPES).map(([value, label]) => ({ value, label }))];

function methodOptions(current: string) {
  const options = [{ value: '', label: '—' }, ...Object.entries(INCOME_PAYMENT_METHODS).map(([value, label]) => ({ value, label }))];
  // A method stored under another name stays selectable, so saving does not lose it.
  if (current !== '' && !(current in INCOME_PAYMENT_METHODS)) options.push({ value: current, label: paymentMethodLabel(current) });
  return options;
}

type Props = { initial: IncomeValues; onClose: () => void; onSaved: () => void };

export function IncomeDialog({ initial, onClose, onSaved }: Props) {
  const [values, setValues] = useState(initial);
  // Closing by Escape, the cross or "Renunță" asks first, so a typed entry is not lost by a slip of the key.
  const { guard, dialog: discardDialog } = useDiscardGuard(changedFrom(values, initial));
  const close = () => guard(onClose);
  const [attempted, setAttempted] = useState(false);
  const [saving, setSaving] = useState(false);
  const [failure, setFailure] = useState<unknown>(null);
  const errors = attempted ? validateIncome(values) : {};
  const serviceError = (field: string) => (failure === null ? null : serviceFieldError(failure, field));
  const change = (patch: Partial<IncomeValues>) => setValues((current) => ({ ...current, ...patch }));

  const save = async () => {
    setAttempted(true);
    if (Object.keys(validateIncome(values)).length > 0 || saving) return;
    setSaving(true);
    setFailure(null);
    try {
      await saveIncome(values);
      toast(values.id === null ? 'Venitul a fost adăugat.' : 'Venitul a fost actualizat.');
      onSaved();
    } catch (error) {
      setFailure(error);
      toast.error(error, 'Nu am putut salva venitul');
    } finally {
      setSaving(false);
    }
  };

  return (
    <>
      <Dialog
        open
        onClose={close}
        title={initial.id === null ? 'Adaugă venit' : `Editează venitul din ${formatDate(initial.incomeDate)}`}
        description="Data, categoria, descrierea și suma sunt obligatorii."
        width={560}
        onSubmit={() => void save()}
        footer={
          <DialogActions onCancel={close} busy={saving} confirmLabel="Salvează" />
        }
      >
        <div className="income-form">
          <div className="income-form__row">
            <Field label="Data" required error={errors.incomeDate ?? serviceError('income_date')}>
              <DateField value={values.incomeDate} required onChange={(incomeDate) => change({ incomeDate })} />
            </Field>
            <Field label="Suma" required error={errors.amount ?? serviceError('amount')}>
              <MoneyField autoFocus value={values.amountBani === null ? null : values.amountBani / 100} onChange={(lei) => change({ amountBani: lei === null ? null : Math.round(lei * 100) })} />
            </Field>
          </div>
          <Field label="Categorie" required error={serviceError('category')}>
            <Select options={CATEGORY_OPTIONS} value={values.category} onChange={(category) => change({ category })} />
          </Field>
          <Field label="Descriere" required error={errors.description ?? serviceError('description')}>
            <Input value={values.description} maxLength={500} onChange={(event) => change({ description: event.target.value })} />
          </Field>
          <Field label="Sursă" hint="Cine a plătit: firmă, bancă, persoană." error={serviceError('source')}>
            <Input value={values.source} maxLength={255} onChange={(event) => change({ source: event.target.value })} />
          </Field>
          <div className="income-form__row">
            <Field label="Tip document" error={serviceError('document_type')}>
              <Select options={DOCUMENT_OPTIONS} value={values.documentType} onChange={(documentType) => change({ documentType })} />
            </Field>
            <Field label="Număr document" error={serviceError('document_number')}>
              <Input value={values.documentNumber} maxLength={100} onChange={(event) => change({ documentNumber: event.target.value })} />
            </Field>
          </div>
          <Field label="Metodă de plată" error={serviceError('payment_method')}>
            <Select options={methodOptions(values.paymentMethod)} value={values.paymentMethod} onChange={(paymentMethod) => change({ paymentMethod })} />
          </Field>
          <Checkbox checked={values.recurring} label="Venit recurent (se repetă lunar)" onChange={(recurring) => change({ recurring })} />
          <Field label="Note" error={serviceError('notes')}>
            <Input value={values.notes} onChange={(event) => change({ notes: event.target.value })} />
          </Field>
          {failure !== null && (
            <p className="income-form__failure" role="alert">
              {errorMessage(failure)}
            </p>
          )}
        </div>
      </Dialog>
      {discardDialog}
    </>
  );
}
