import { useEffect, useState } from 'react';
import { errorMessage } from '../../../core/errorMessage';
import { formatDecimalComma } from '../../../core/format';
import { parseDecimal } from '../../../core/parseDecimal';
import type { Period } from '../../../core/WorkPeriod';
import { Button } from '../../../kit/Button';
import { DialogActions } from '../../../kit/DialogActions';
import { Checkbox } from '../../../kit/Checkbox';
import { Dialog } from '../../../kit/Dialog';
import { Field } from '../../../kit/Field';
import { InlineNote } from '../../../kit/InlineNote';
import { Input } from '../../../kit/Input';
import { toast } from '../../../kit/toast';
import { correctReading, deleteReading, loadMonthReading, postCorrectedReading } from '../../../domain/meters/meterCalls';
import { difference, round3 } from '../../../domain/meters/quantities';
import { readingAnomaly } from '../../../domain/meters/readingAnomaly';
import { checkCorrection, isLargeJump, type CorrectionValues } from './correctionForm';

export interface CorrectionTarget {
  meterId: number;
  /** The month's reading, when there is one. */
  readingId: number | null;
  subject: string;
  unit: string;
  /** The index the month starts from, as the grid shows it. */
  oldIndex: number;
}

const EMPTY: CorrectionValues = { index: '', reason: '', reset: false, resetReason: '', resetStart: '', confirmJump: false };
type FieldName = 'index' | 'reason' | 'resetReason';

export function CorrectionDialog({
  target,
  period,
  onClose,
  onDone,
}: {
  target: CorrectionTarget;
  period: Period;
  onClose: () => void;
  onDone: () => void;
}) {
  const existing = target.readingId !== null;
  const [values, setValues] = useState<CorrectionValues>({ ...EMPTY, reset: !existing });
  const [readingId, setReadingId] = useState<number | null>(target.readingId);
  const [previous, setPrevious] = useState(target.oldIndex);
  const [errors, setErrors] = useState<Partial<Record<FieldName, string>>>({});
  const [failure, setFailure] = useState<string | null>(null);
  const [jumpAsked, setJumpAsked] = useState(false);
  const [busy, setBusy] = useState(false);

  useEffect(() => {
    if (!existing) return;
    let live = true;
    loadMonthReading(target.meterId, period)
      .then((reading) => {
        if (!live || !reading) return;
        setReadingId(reading.id);
        if (reading.previous_index != null) setPrevious(round3(reading.previous_index));
        setValues((current) => (current.index === '' ? { ...current, index: formatDecimalComma(round3(reading.index_value), 3) } : current));
      })
      .catch((error: unknown) => live && setFailure(errorMessage(error)));
    return () => {
      live = false;
    };
  }, [existing, target.meterId, period]);

  const change = (patch: Partial<CorrectionValues>) => {
    setValues((current) => ({ ...current, ...patch }));
    setErrors({});
  };
  const unit = target.unit ? ` (${target.unit})` : '';
  const typedIndex = parseDecimal(values.index);
  // A reset starts the meter again, so a lower index is what the user means there.
  const anomaly =
    typedIndex === null || values.reset
      ? null
      : readingAnomaly({ current: typedIndex, previous, consumption: difference(typedIndex, previous), history: [], unit: target.unit });

  const save = async () => {
    if (busy) return;
    const checked = checkCorrection(values, existing);
    if (!checked.ok) {
      setErrors({ [checked.field]: checked.message });
      return;
    }
    setBusy(true);
    setFailure(null);
    try {
      const warnings =
        existing && readingId !== null
          ? await correctReading(readingId, { ...checked.body, reason: values.reason.trim() })
          : await postCorrectedReading(target.meterId, period, checked.body);
      toast.ok(existing ? 'Citirea a fost corectată' : 'Citirea a fost salvată', warnings.length > 0 ? warnings.join(' ') : undefined);
      onDone();
    } catch (error) {
      if (isLargeJump(error)) setJumpAsked(true);
      setFailure(errorMessage(error, 'Nu am putut salva.'));
    } finally {
      setBusy(false);
    }
  };

  const remove = async () => {
    if (busy || readingId === null) return;
    if (values.reason.trim().length < 3) {
      setErrors({ reason: 'Motivul ștergerii este obligatoriu (cel puțin 3 caractere).' });
      return;
    }
    setBusy(true);
    setFailure(null);
    try {
      await deleteReading(readingId, values.reason.trim());
      toast.ok('Citirea a fost ștearsă', 'Consumul lunii următoare s-a recalculat.');
      onDone();
    } catch (error) {
      setFailure(errorMessage(error, 'Nu am putut salva.'));
    } finally {
      setBusy(false);
    }
  };

  return (
    <Dialog
      open
      onClose={busy ? undefined : onClose}
      title={existing ? 'Corectează / șterge citirea' : 'Contor resetat sau înlocuit'}
      description={
        existing
          ? `${target.subject}. Modificarea și ștergerea rămân în jurnalul de activitate, cu motivul.`
          : `${target.subject}. Folosește asta doar când noul index e sub cel anterior (contor înlocuit sau revenit la zero).`
      }
      onSubmit={() => void save()}
      width={480}
      footer={
        <DialogActions
          onCancel={onClose}
          busy={busy}
          confirmLabel={existing ? 'Salvează corecția' : 'Salvează citirea'}
          leading={
            existing && (
              <Button variant="danger" disabled={busy || readingId === null} onClick={() => void remove()}>
                Șterge citirea
              </Button>
            )
          }
        />
      }
    >
      <div className="readings-correction">
        <Field label={`Index ${existing ? 'corectat' : 'nou'}${unit}`} required error={errors.index}>
          <Input numeric autoFocus value={values.index} invalid={errors.index !== undefined} onChange={(event) => change({ index: event.target.value })} />
        </Field>
        {anomaly && <InlineNote>{anomaly.message}</InlineNote>}
        {existing && (
          <Field label="Motivul corecției / ștergerii" required error={errors.reason}>
            <Input value={values.reason} maxLength={255} invalid={errors.reason !== undefined} onChange={(event) => change({ reason: event.target.value })} />
          </Field>
        )}
        {existing && (
          <Checkbox
            checked={values.reset}
            label="Contor resetat / înlocuit"
            hint="Consumul pornește de la indexul inițial, nu de la citirea anterioară."
            onChange={(reset) => change({ reset })}
          />
        )}
        {values.reset && (
          <>
            <Field label="Motivul resetării" required error={errors.resetReason}>
              <Input
                value={values.resetReason}
                maxLength={255}
                invalid={errors.resetReason !== undefined}
                onChange={(event) => change({ resetReason: event.target.value })}
              />
            </Field>
            <Field label="Indexul de pornire al contorului nou" hint="Implicit 0.">
              <Input numeric value={values.resetStart} onChange={(event) => change({ resetStart: event.target.value })} />
            </Field>
          </>
        )}
        {jumpAsked && (
          <Checkbox
            checked={values.confirmJump}
            label="Confirm: consumul neobișnuit de mare e corect"
            onChange={(confirmJump) => change({ confirmJump })}
          />
        )}
        {failure && (
          <p className="readings-correction__failure" role="alert">
            {failure}
          </p>
        )}
      </div>
    </Dialog>
  );
}
