import { useEffect, useState } from 'react';
import { Badge } from '../../../../kit/Badge';
import { Button } from '../../../../kit/Button';
import { DialogActions } from '../../../../kit/DialogActions';
import { DateField } from '../../../../kit/DateField';
import { Dialog } from '../../../../kit/Dialog';
import { EmptyState } from '../../../../kit/EmptyState';
import { ErrorState } from '../../../../kit/ErrorState';
import { Field } from '../../../../kit/Field';
import { useResource } from '../../../../kit/screen/useResource';
import { toast } from '../../../../kit/toast';
import { formatDate } from '../../../../core/dates';
import { errorMessage } from '../../../../core/errorMessage';
import { formErrorsFromService } from '../../../../core/formErrorsFromService';
import {
  addResident,
  clearPrimaries,
  listResidents,
  moderateResident,
  updateResident,
} from '../../../../domain/residents/residentCalls';
import {
  editResidentValues,
  moveOutProblem,
  newResidentValues,
  RESIDENT_SERVICE_FIELDS,
  residentPayload,
  validateResident,
  type ResidentFormErrors,
  type ResidentFormValues,
} from '../../../../domain/residents/residentForm';
import {
  defaultMoveOut,
  maskCnp,
  orderResidents,
  primariesToClear,
  residentsHeader,
  residentState,
  STATE_LABELS,
  type Resident,
} from '../../../../domain/residents/residentRecords';
import { ResidentForm } from './ResidentForm';
import './residentsTabs.css';

export type ResidentsTabProps = {
  unitId: number;
  unitNumber: string;
  canWrite: boolean;
  /** Refreshes the unit's row in the register after a change. */
  onChanged: () => void;
  /** Whether the form holds unsaved changes, for the panel's guard. */
  onDirtyChange?: (dirty: boolean) => void;
};

const todayIso = () => new Date().toISOString().slice(0, 10);

type FormState = { editing: Resident | null; values: ResidentFormValues; opened: ResidentFormValues; errors: ResidentFormErrors; saving: boolean };

export function ResidentsTab({ unitId, unitNumber, canWrite, onChanged, onDirtyChange }: ResidentsTabProps) {
  const today = todayIso();
  const resource = useResource<Resident[]>(({ signal }) => listResidents(unitId, signal), [unitId]);
  const [form, setForm] = useState<FormState | null>(null);
  const [revealed, setRevealed] = useState<Set<number>>(new Set());
  const [moving, setMoving] = useState<{ resident: Resident; date: string; error: string | null } | null>(null);
  const [busy, setBusy] = useState(false);

  // The panel mounts the tab afresh for each unit, so list mode, hidden codes and a closed dialog come with it.
  const dirty = form !== null && JSON.stringify(form.values) !== JSON.stringify(form.opened);
  useEffect(() => onDirtyChange?.(dirty), [dirty, onDirtyChange]);

  const residents = orderResidents(resource.data ?? [], today);
  const afterChange = () => {
    resource.reload();
    onChanged();
  };

  const run = async (action: () => Promise<void>, success: string, failure: string) => {
    setBusy(true);
    try {
      await action();
      toast(success);
      afterChange();
    } catch (error) {
      toast.error(error, failure);
    } finally {
      setBusy(false);
    }
  };

  const openForm = (resident: Resident | null) => {
    const values = resident ? editResidentValues(resident) : newResidentValues(resource.data ?? [], today);
    setForm({ editing: resident, values, opened: values, errors: {}, saving: false });
  };

  const save = async () => {
    if (!form) return;
    const adding = form.editing === null;
    const errors = validateResident(form.values, adding);
    if (Object.keys(errors).length > 0) {
      setForm({ ...form, errors });
      return;
    }
    setForm({ ...form, errors: {}, saving: true });
    try {
      const payload = residentPayload(form.values, adding);
      let id: number;
      if (form.editing === null) id = await addResident(unitId, payload);
      else {
        id = form.editing.id;
        await updateResident(unitId, id, payload);
      }
      if (form.values.isPrimary) await clearPrimaries(unitId, primariesToClear(resource.data ?? [], id, today));
      toast(adding ? 'Locatarul a fost adăugat.' : 'Datele locatarului au fost salvate.');
      setForm(null);
      afterChange();
    } catch (error) {
      setForm({ ...form, saving: false, errors: formErrorsFromService(error, RESIDENT_SERVICE_FIELDS) });
    }
  };

  const confirmMoveOut = async () => {
    if (!moving) return;
    const problem = moveOutProblem(moving.date, moving.resident.moveIn);
    if (problem) {
      setMoving({ ...moving, error: problem });
      return;
    }
    setBusy(true);
    try {
      const body: Record<string, unknown> = { move_out_date: moving.date };
      if (moving.resident.isPrimary) body.is_primary_contact = false;
      await updateResident(unitId, moving.resident.id, body);
      toast(`${moving.resident.name} figurează ca plecat(ă).`);
      setMoving(null);
      afterChange();
    } catch (error) {
      setMoving({ ...moving, error: errorMessage(error) || 'Plecarea nu a fost salvată.' });
    } finally {
      setBusy(false);
    }
  };

  if (form)
    return (
      <div className="residents-tab">
        <ResidentForm
          values={form.values}
          errors={form.errors}
          adding={form.editing === null}
          onChange={(values) => setForm({ ...form, values })}
        />
        <div className="residents-tab__actions">
          <Button variant="ghost" onClick={() => setForm(null)} disabled={form.saving}>
            Renunță
          </Button>
          <Button variant="primary" loading={form.saving} onClick={() => void save()}>
            {form.editing ? 'Salvează' : 'Adaugă locatarul'}
          </Button>
        </div>
      </div>
    );

  if (resource.error)
    return (
      <ErrorState
        compact
        title="Nu am putut încărca locatarii."
        description={`Nu am putut încărca locatarii. ${errorMessage(resource.error)}`}
        retryLabel="Încearcă din nou"
        onRetry={resource.restart}
      />
    );
  if (!resource.data) return <p className="residents-tab__loading">Se încarcă locatarii…</p>;
  if (residents.length === 0)
    return (
      <EmptyState
        compact
        title="Niciun locatar înregistrat"
        description="Fără locatari, lista de plată nu are către cine fi trimisă și cartea de imobil rămâne goală."
        primaryAction={canWrite ? { label: 'Adaugă primul locatar', onClick: () => openForm(null) } : undefined}
      />
    );

  return (
    <div className="residents-tab">
      <div className="residents-tab__header">
        <strong>{residentsHeader(residents, today)}</strong>
        {canWrite && (
          <Button size="sm" onClick={() => openForm(null)}>
            Adaugă locatar
          </Button>
        )}
      </div>
      <ul className="residents-list">
        {residents.map((resident) => {
          const state = residentState(resident, today);
          const shown = revealed.has(resident.id);
          const toggle = () => {
            const next = new Set(revealed);
            if (shown) next.delete(resident.id);
            else next.add(resident.id);
            setRevealed(next);
          };
          return (
            <li key={resident.id} className="residents-list__item" data-resident={resident.name}>
              <div className="residents-list__title">
                <strong>{resident.name}</strong>
                <span className="residents-list__meta">
                  {resident.qualityLabel}
                  {resident.moveIn && ` · din ${formatDate(resident.moveIn)}`}
                  {resident.moveOut && ` · până la ${formatDate(resident.moveOut)}`}
                </span>
              </div>
              <div className="residents-list__badges">
                {resident.isPrimary && state !== 'moved' && <Badge tone="brand">Contact principal</Badge>}
                {resident.isOwner && <Badge tone="info">Proprietar</Badge>}
                {resident.hasAccount && <Badge tone="neutral">Are cont</Badge>}
                <Badge tone={STATE_LABELS[state].tone}>{STATE_LABELS[state].label}</Badge>
              </div>
              <dl className="residents-list__details">
                {resident.phone && <Detail label="Telefon" value={resident.phone} />}
                {resident.phoneSecondary && <Detail label="Telefon 2" value={resident.phoneSecondary} />}
                {resident.contactEmail && <Detail label="E-mail" value={resident.contactEmail} />}
                {canWrite && resident.cnp && (
                  <div>
                    <dt>CNP</dt>
                    <dd>
                      {shown ? resident.cnp : maskCnp(resident.cnp)}{' '}
                      <Button size="sm" variant="ghost" onClick={toggle}>
                        {shown ? 'Ascunde' : 'Arată'}
                      </Button>
                    </dd>
                  </div>
                )}
                {canWrite && (resident.idSeries || resident.idNumber) && (
                  <Detail label="Act" value={[resident.idSeries, resident.idNumber].filter(Boolean).join(' ')} />
                )}
              </dl>
              {canWrite && (
                <div className="residents-list__actions">
                  {state === 'pending' && (
                    <>
                      <Button size="sm" disabled={busy} onClick={() => void run(() => moderateResident(unitId, resident.id, 'approve'), 'Persoana a fost confirmată.', 'Declarația nu a fost procesată')}>
                        Confirmă
                      </Button>
                      <Button size="sm" variant="ghost" disabled={busy} onClick={() => void run(() => moderateResident(unitId, resident.id, 'reject'), 'Declarația a fost respinsă.', 'Declarația nu a fost procesată')}>
                        Respinge
                      </Button>
                    </>
                  )}
                  <Button size="sm" variant="ghost" disabled={busy} onClick={() => openForm(resident)}>
                    Editează
                  </Button>
                  {state === 'active' && !resident.isPrimary && (
                    <Button
                      size="sm"
                      variant="ghost"
                      disabled={busy}
                      onClick={() =>
                        void run(
                          async () => {
                            await updateResident(unitId, resident.id, { is_primary_contact: true });
                            await clearPrimaries(unitId, primariesToClear(resource.data ?? [], resident.id, today));
                          },
                          `${resident.name} e acum contactul principal.`,
                          'Nu am putut schimba contactul principal',
                        )
                      }
                    >
                      Contact principal
                    </Button>
                  )}
                  {(state === 'active' || state === 'pending') && (
                    <Button size="sm" variant="ghost" disabled={busy} onClick={() => setMoving({ resident, date: defaultMoveOut(resident, today), error: null })}>
                      Marchează plecat
                    </Button>
                  )}
                  {state === 'moved' && (
                    <Button
                      size="sm"
                      variant="ghost"
                      disabled={busy}
                      onClick={() =>
                        void run(() => updateResident(unitId, resident.id, { move_out_date: null }), `${resident.name} figurează din nou ca locatar.`, 'Nu am putut anula plecarea')
                      }
                    >
                      Anulează plecarea
                    </Button>
                  )}
                </div>
              )}
            </li>
          );
        })}
      </ul>
      <p className="residents-tab__note">Plecarea nu șterge persoana: rămâne în cartea de imobil ca istoric, cu data plecării.</p>
      <Dialog
        open={moving !== null}
        onClose={() => setMoving(null)}
        title={moving ? `Marchezi plecat pe ${moving.resident.name}?` : ''}
        description={`Persoana nu mai apare printre locatarii activi ai apartamentului ${unitNumber} și nu mai e contact principal. Poți anula plecarea oricând.`}
        onSubmit={() => void confirmMoveOut()}
        footer={
          <DialogActions onCancel={() => setMoving(null)} busy={busy} confirmLabel="Marchează plecat" />
        }
      >
        {moving && (
          <Field label="Data plecării" error={moving.error}>
            <DateField value={moving.date} ariaLabel="Data plecării" onChange={(date) => setMoving({ ...moving, date, error: null })} />
          </Field>
        )}
      </Dialog>
    </div>
  );
}

function Detail({ label, value }: { label: string; value: string }) {
  return (
    <div>
      <dt>{label}</dt>
      <dd>{value}</dd>
    </div>
  );
}
