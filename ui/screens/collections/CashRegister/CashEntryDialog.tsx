import { useEffect, useState } from 'react';
import { DialogActions } from '../../../kit/DialogActions';
import { DateField } from '../../../kit/DateField';
import { Dialog } from '../../../kit/Dialog';
import { Field } from '../../../kit/Field';
import { InlineNote } from '../../../kit/InlineNote';
import { Input } from '../../../kit/Input';
import { MoneyField } from '../../../kit/MoneyField';
import { Segmented } from '../../../kit/Segmented';
import { Select } from '../../../kit/Select';
import { changedFrom, useDiscardGuard } from '../../../kit/useDiscardGuard';
import { errorMessage } from '../../../core/errorMessage';
import { serviceFieldError } from '../../../core/serviceFieldErrors';
import { addCashEntry, loadUnpaidInvoices } from '../../../domain/cashbook/cashbookCalls';
import { CASH_CATEGORY_LABELS, DOCUMENT_TYPE_LABELS, type CashEntryType } from '../../../domain/cashbook/cashbookTypes';
import {
  cashEntryBody,
  chooseInvoice,
  invoiceChoiceLabel,
  validateCashEntry,
  type CashEntryValues,
  type UnpaidInvoice,
} from '../../../domain/cashbook/cashEntryForm';

const DOCUMENT_OPTIONS = Object.entries(DOCUMENT_TYPE_LABELS).map(([value, label]) => ({ value, label }));
const CATEGORY_OPTIONS = [{ value: '', label: 'Fără categorie' }, ...Object.entries(CASH_CATEGORY_LABELS).map(([value, label]) => ({ value, label }))];
const TYPE_OPTIONS: { value: CashEntryType; label: string }[] = [
  { value: 'income', label: 'Încasare' },
  { value: 'expense', label: 'Plată' },
];
const FAILURE = 'Operațiunea nu a putut fi salvată.';

type Props = {
  initial: CashEntryValues;
  onClose: () => void;
  onSaved: (values: CashEntryValues) => void;
};

export function CashEntryDialog({ initial, onClose, onSaved }: Props) {
  const [values, setValues] = useState(initial);
  // Closing by Escape, the cross or "Renunță" asks first, so a typed entry is not lost by a slip of the key.
  const { guard, dialog: discardDialog } = useDiscardGuard(changedFrom(values, initial));
  const close = () => guard(onClose);
  const [attempted, setAttempted] = useState(false);
  const [saving, setSaving] = useState(false);
  const [failure, setFailure] = useState<unknown>(null);
  const [invoices, setInvoices] = useState<UnpaidInvoice[] | null>(null);

  const paying = values.type === 'expense';
  useEffect(() => {
    if (!paying || invoices !== null) return;
    const controller = new AbortController();
    loadUnpaidInvoices(controller.signal).then(setInvoices, () => setInvoices([]));
    return () => controller.abort();
  }, [paying, invoices]);

  const change = (patch: Partial<CashEntryValues>) => {
    setFailure(null);
    setValues((current) => ({ ...current, ...patch }));
  };
  const errors = attempted ? validateCashEntry(values, invoices ?? []) : {};
  const serviceError = (field: string) => (failure === null ? null : serviceFieldError(failure, field));

  const save = async () => {
    setAttempted(true);
    if (Object.keys(validateCashEntry(values, invoices ?? [])).length > 0 || saving) return;
    setSaving(true);
    setFailure(null);
    try {
      await addCashEntry(cashEntryBody(values));
      onSaved(values);
    } catch (error) {
      setFailure(error);
    } finally {
      setSaving(false);
    }
  };

  const invoicePlaceholder = invoices === null ? 'Se încarcă facturile…' : invoices.length === 0 ? 'Nicio factură cu rest de plată' : 'Plată fără factură';
  const failureText = failure === null ? null : errorMessage(failure, FAILURE);

  return (
    <>
      <Dialog
        open
        onClose={close}
        title="Adaugă operațiune în registrul de casă"
        width={560}
        onSubmit={() => void save()}
        footer={
          <DialogActions onCancel={close} busy={saving} confirmLabel="Salvează" />
        }
      >
        <div className="cash-form">
          <Field label="Tip operațiune">
            <Segmented ariaLabel="Tip operațiune" options={TYPE_OPTIONS} value={values.type} onChange={(type) => change({ type, invoiceId: type === 'income' ? null : values.invoiceId })} />
          </Field>
          <div className="cash-form__row">
            <Field label="Data" required error={errors.entryDate ?? serviceError('entry_date')}>
              <DateField value={values.entryDate} required onChange={(entryDate) => change({ entryDate })} />
            </Field>
            <Field label="Suma" required error={errors.amount ?? serviceError('amount')}>
              <MoneyField autoFocus value={values.amountBani === null ? null : values.amountBani / 100} onChange={(lei) => change({ amountBani: lei === null ? null : Math.round(lei * 100) })} />
            </Field>
          </div>
          {paying && (
            <Field label="Factură de furnizor" hint="Opțional. Dacă alegi factura, plata din casă o achită (total sau parțial) la data operațiunii." error={serviceError('provider_invoice_id')}>
              <Select
                options={[{ value: '', label: invoicePlaceholder }, ...(invoices ?? []).map((invoice) => ({ value: invoice.id, label: invoiceChoiceLabel(invoice) }))]}
                value={values.invoiceId ?? ''}
                disabled={invoices === null}
                onChange={(id) => {
                  setFailure(null);
                  setValues((current) => chooseInvoice(current, invoices?.find((invoice) => invoice.id === Number(id)) ?? null));
                }}
              />
            </Field>
          )}
          <div className="cash-form__row">
            <Field label="Tip document" required error={serviceError('document_type')}>
              <Select options={DOCUMENT_OPTIONS} value={values.documentType} onChange={(documentType) => change({ documentType })} />
            </Field>
            <Field label="Număr document" error={serviceError('document_number')}>
              <Input value={values.documentNumber} maxLength={100} placeholder="ex. 001" onChange={(event) => change({ documentNumber: event.target.value })} />
            </Field>
          </div>
          <Field label="Explicație" required error={errors.description ?? serviceError('description')}>
            <Input value={values.description} maxLength={500} placeholder="ex. Plată servicii curățenie" onChange={(event) => change({ description: event.target.value })} />
          </Field>
          <Field label="Categorie" hint="Opțional, dar decide unde se duce suma în contabilitate." error={serviceError('category')}>
            <Select options={CATEGORY_OPTIONS} value={values.category} onChange={(category) => change({ category })} />
          </Field>
          <Field label="Note" error={serviceError('notes')}>
            <Input value={values.notes} placeholder="Observații" onChange={(event) => change({ notes: event.target.value })} />
          </Field>
          {!paying && values.documentType === 'chitanta' && (
            <InlineNote>
              Pentru o încasare cu chitanță se emite automat și chitanța. Dacă încasezi de la un apartament, folosește ecranul <strong>Chitanțe</strong> — acolo
              alegi apartamentul și vezi ce are de plată.
            </InlineNote>
          )}
          {failureText !== null && (
            <p className="cash-form__failure" role="alert">
              {failureText}
            </p>
          )}
        </div>
      </Dialog>
      {discardDialog}
    </>
  );
}
