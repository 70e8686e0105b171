import { useState } from 'react';
import { DialogActions } from '../../../kit/DialogActions';
import { Dialog } from '../../../kit/Dialog';
import { Field } from '../../../kit/Field';
import { Input } from '../../../kit/Input';
import { Select } from '../../../kit/Select';
import { toast } from '../../../kit/toast';
import { distributionMethodLabel, utilityTypeLabel, type ExpenseCategory, type UtilityType } from '../../../domain/expenseColumns/expenseCategory';
import {
  CATEGORY_METHODS,
  CATEGORY_NAME_MAX,
  createCategory,
  EMPTY_NEW_CATEGORY,
  readsMeters,
  validateNewCategory,
  type NewCategoryValues,
} from '../../../domain/expenseColumns/newCategory';

export type NewCategoryDialogProps = {
  open: boolean;
  utilityTypes: readonly UtilityType[];
  onClose: () => void;
  onCreated: (category: ExpenseCategory) => void;
};

/** A column of the payment list created without leaving the invoice: its name, method and, for meters, their type. */
export function NewCategoryDialog({ open, utilityTypes, onClose, onCreated }: NewCategoryDialogProps) {
  const [values, setValues] = useState<NewCategoryValues>(EMPTY_NEW_CATEGORY);
  const [errors, setErrors] = useState<ReturnType<typeof validateNewCategory>>({});
  const [busy, setBusy] = useState(false);
  const set = <K extends keyof NewCategoryValues>(key: K, value: NewCategoryValues[K]) => setValues({ ...values, [key]: value });

  const close = () => {
    if (busy) return;
    setValues(EMPTY_NEW_CATEGORY);
    setErrors({});
    onClose();
  };
  const submit = async () => {
    const found = validateNewCategory(values);
    setErrors(found);
    if (Object.keys(found).length > 0 || busy) return;
    setBusy(true);
    try {
      const category = await createCategory(values);
      toast.ok('Categoria a fost creată.', category.name);
      setValues(EMPTY_NEW_CATEGORY);
      onCreated(category);
    } catch (error) {
      toast.error(error, 'Categoria nu a putut fi creată');
    } finally {
      setBusy(false);
    }
  };

  return (
    <Dialog
      open={open}
      onClose={close}
      title="Categorie nouă"
      width={440}
      onSubmit={() => void submit()}
      footer={
        <DialogActions onCancel={close} busy={busy} confirmLabel="Creează categoria" />
      }
    >
      <div className="invoice-form">
        <Field label="Nume" required error={errors.name}>
          <Input
            value={values.name}
            maxLength={CATEGORY_NAME_MAX}
            placeholder="Numele categoriei, ex. Interfon"
            autoFocus
            onChange={(e) => set('name', e.target.value)}
          />
        </Field>
        <Field label="Mod de repartizare">
          <Select
            options={CATEGORY_METHODS.map((method) => ({ value: method, label: distributionMethodLabel(method) }))}
            value={values.method}
            onChange={(method) => set('method', method)}
          />
        </Field>
        {readsMeters(values.method) && (
          <Field label="Tip de contor" required error={errors.utilityTypeId}>
            <Select
              placeholder="Alege tipul de contor"
              options={utilityTypes.map((type) => ({ value: String(type.id), label: utilityTypeLabel(type) }))}
              value={values.utilityTypeId}
              onChange={(id) => set('utilityTypeId', id)}
            />
          </Field>
        )}
      </div>
    </Dialog>
  );
}
