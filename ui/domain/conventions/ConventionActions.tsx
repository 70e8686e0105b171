import { useState, type ReactNode } from 'react';
import { Checkbox } from '../../kit/Checkbox';
import { ConfirmDialog } from '../../kit/ConfirmDialog';
import { Dialog } from '../../kit/Dialog';
import { Button } from '../../kit/Button';
import { Field } from '../../kit/Field';
import { Input } from '../../kit/Input';
import { Hint } from '../../kit/Hint';
import { EditorSheet } from '../../kit/screen/EditorSheet';
import { useRecordEditor } from '../../kit/screen/useRecordEditor';
import { toast } from '../../kit/toast';
import { ApiError } from '../../core/ApiError';
import { currentPeriod } from '../meters/meterLabels';
import { deleteConvention, editConvention, endConvention } from './conventionCalls';
import {
  apartmentLabel,
  conventionErrorText,
  defaultEndMonth,
  editBody,
  editValues,
  hasEditableValue,
  monthKey,
  monthText,
  validateEdit,
  valueFieldLabel,
  type EditField,
  type EditValues,
} from './conventionRules';
import type { Convention } from './conventionTypes';
import './conventions.css';

const EDIT_FIELDS: Readonly<Record<string, EditField>> = {
  monthly_value: 'value',
  per_person_value: 'value',
  average_months: 'value',
  reason: 'reason',
  approved_by: 'approvedBy',
  approved_at: 'approvedAt',
  valid_until: 'untilMonth',
};

/** Rethrown with the apartments in conflict in its text, so the failure toast names them. */
async function withConflicts<T>(run: () => Promise<T>): Promise<T> {
  try {
    return await run();
  } catch (error) {
    if (error instanceof ApiError) throw new ApiError(conventionErrorText(error), error.status, error.body);
    throw error;
  }
}

export function currentMonth(today: Date = new Date()): string {
  const period = currentPeriod(today);
  return monthKey(period.year, period.month);
}

export interface ConventionActions {
  edit: (convention: Convention) => void;
  end: (convention: Convention) => void;
  remove: (convention: Convention) => void;
  /** True while a sheet or dialog of these actions is open. */
  busy: boolean;
  /** Saves the open editor (Ctrl+S); absent when nothing is being edited. */
  save?: () => void;
  /** The sheet and dialogs; render once. */
  view: ReactNode;
}

/** Editing, ending and deleting one convention, shared by the list and the apartment's panel. */
export function useConventionActions({ canWrite, onChanged }: { canWrite: boolean; onChanged: () => void }): ConventionActions {
  const [editing, setEditing] = useState<Convention | null>(null);
  const [ending, setEnding] = useState<{ convention: Convention; month: string; reason: string; error: string | null } | null>(null);
  const [removing, setRemoving] = useState<Convention | null>(null);
  const [working, setWorking] = useState(false);

  const editor = useRecordEditor<EditValues, EditField, 'edit'>({
    validate: (values) => (editing ? validateEdit(editing, values) : {}),
    serviceFields: EDIT_FIELDS,
    failureTitle: 'Nu am putut modifica convenția',
    save: async (values) => {
      if (!editing) return { title: 'Convenția a fost modificată' };
      await withConflicts(() => editConvention(editing.id, editBody(editing, values)));
      onChanged();
      return { title: 'Convenția a fost modificată' };
    },
  });

  const edit = (convention: Convention) => {
    setEditing(convention);
    editor.open('edit', editValues(convention), !canWrite);
  };
  const end = (convention: Convention) => setEnding({ convention, month: defaultEndMonth(convention, currentMonth()), reason: '', error: null });

  const confirmEnd = async () => {
    if (!ending || working) return;
    if (!/^\d{4}-\d{2}$/.test(ending.month)) {
      setEnding({ ...ending, error: 'Alege luna.' });
      return;
    }
    setWorking(true);
    try {
      await endConvention(ending.convention.id, ending.month, ending.reason);
      toast.ok('Convenția a fost încheiată', `Ultima lună facturată pe convenție: ${monthText(ending.month)}`);
      setEnding(null);
      onChanged();
    } catch (error) {
      // Stays open with what was typed; the reason is shown beside the month.
      setEnding((current) => current && { ...current, error: conventionErrorText(error) });
    } finally {
      setWorking(false);
    }
  };

  const confirmRemove = async () => {
    if (!removing || working) return;
    setWorking(true);
    try {
      await deleteConvention(removing.id);
      toast.ok('Convenția a fost ștearsă', apartmentLabel(removing));
      onChanged();
    } catch (error) {
      toast.error(conventionErrorText(error), 'Nu am putut șterge convenția');
    } finally {
      setWorking(false);
      setRemoving(null);
    }
  };

  const state = editor.state;
  const view = (
    <>
      <EditorSheet
        open={state !== null && editing !== null}
        onClose={editor.close}
        title={editing ? `Modifică convenția · ${apartmentLabel(editing)}` : 'Modifică convenția'}
        editing={state && !state.readOnly ? { saving: state.saving, onCancel: editor.close, onSave: () => void editor.save() } : null}
      >
        {state && editing && (
          <EditForm convention={editing} values={state.values} errors={state.errors} readOnly={state.readOnly} onChange={editor.change} />
        )}
      </EditorSheet>
      {editor.discardDialog}
      <Dialog
        open={ending !== null}
        onClose={() => !working && setEnding(null)}
        title={ending ? `Încheie convenția · ${apartmentLabel(ending.convention)}` : ''}
        description="Convenția nu se mai aplică după luna aleasă. Lunile deja generate rămân neschimbate; o lună închisă contabil nu poate fi afectată."
        onSubmit={() => void confirmEnd()}
        footer={
          <>
            <Button onClick={() => setEnding(null)} disabled={working}>
              Renunță
            </Button>
            <Button variant="primary" type="submit" loading={working}>
              Încheie convenția
            </Button>
          </>
        }
      >
        {ending && (
          <div className="conventions-form">
            <Field label="Ultima lună facturată pe convenție" error={ending.error}>
              <Input type="month" value={ending.month} onChange={(event) => setEnding({ ...ending, month: event.target.value, error: null })} />
            </Field>
            <Field label="Motiv (opțional)">
              <Input value={ending.reason} onChange={(event) => setEnding({ ...ending, reason: event.target.value })} />
            </Field>
          </div>
        )}
      </Dialog>
      <ConfirmDialog
        open={removing !== null}
        title="Ștergi convenția?"
        tone="danger"
        busy={working}
        message={
          removing && (
            <>
              Convenția de la {apartmentLabel(removing)} dispare de tot, iar lunile următoare fără citire vor fi facturate cu 0. Ștergerea rămâne în
              jurnalul de activitate. Dacă doar nu mai e valabilă, e mai bine s-o <strong>încheie</strong>.
            </>
          )
        }
        confirmLabel="Șterge convenția"
        onConfirm={() => void confirmRemove()}
        onClose={() => setRemoving(null)}
      />
    </>
  );
  const actions: ConventionActions = { edit, end, remove: setRemoving, busy: state !== null || ending !== null || removing !== null, view };
  if (state && !state.readOnly) actions.save = () => void editor.save();
  return actions;
}

function EditForm({
  convention,
  values,
  errors,
  readOnly,
  onChange,
}: {
  convention: Convention;
  values: EditValues;
  errors: Partial<Record<EditField | 'form', string>>;
  readOnly: boolean;
  onChange: (values: EditValues) => void;
}) {
  const set = (change: Partial<EditValues>) => onChange({ ...values, ...change });
  return (
    <div className="conventions-form">
      <Hint>Valoarea nouă se aplică tuturor lunilor din perioadă. Ca să schimbi doar de la o lună încolo, încheie convenția și creează una nouă.</Hint>
      {hasEditableValue(convention) ? (
        <Field label={valueFieldLabel(convention)} required error={errors.value}>
          <Input numeric inputMode="decimal" value={values.value} disabled={readOnly} onChange={(event) => set({ value: event.target.value })} />
        </Field>
      ) : (
        <Hint>Convenția automată (media ultimelor 6 luni) nu are o valoare de editat; se recalculează lunar.</Hint>
      )}
      <Field label="Motiv" required error={errors.reason}>
        <Input value={values.reason} disabled={readOnly} onChange={(event) => set({ reason: event.target.value })} />
      </Field>
      <Field label="Aprobat de" error={errors.approvedBy}>
        <Input value={values.approvedBy} placeholder="ex. AGA 12.03.2026" disabled={readOnly} onChange={(event) => set({ approvedBy: event.target.value })} />
      </Field>
      <Field label="Data aprobării" error={errors.approvedAt}>
        <Input type="date" value={values.approvedAt} disabled={readOnly} onChange={(event) => set({ approvedAt: event.target.value })} />
      </Field>
      <Checkbox checked={values.openEnded} disabled={readOnly} label="Fără dată de sfârșit" onChange={(openEnded) => set({ openEnded })} />
      {!values.openEnded && (
        <Field label="Până la luna (inclusiv)" error={errors.untilMonth}>
          <Input type="month" value={values.untilMonth} disabled={readOnly} onChange={(event) => set({ untilMonth: event.target.value })} />
        </Field>
      )}
      {errors.form && <p className="conventions-form__error">{errors.form}</p>}
    </div>
  );
}
