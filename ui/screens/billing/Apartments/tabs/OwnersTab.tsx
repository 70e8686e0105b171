import { useState } from 'react';
import { Badge } from '../../../../kit/Badge';
import { Button } from '../../../../kit/Button';
import { EmptyState } from '../../../../kit/EmptyState';
import { ErrorState } from '../../../../kit/ErrorState';
import { Field } from '../../../../kit/Field';
import { InlineError } from '../../../../kit/InlineError';
import { Input } from '../../../../kit/Input';
import { useResource } from '../../../../kit/screen/useResource';
import { toast } from '../../../../kit/toast';
import { errorMessage } from '../../../../core/errorMessage';
import { addCoOwner, addTenant, loadOwnership, type Ownership, type PartyValues } from '../../../../domain/residents/residentCalls';
import { parseShare } from '../../../../domain/residents/residentForm';
import { shareLabel } from '../../../../domain/residents/residentRecords';
import './residentsTabs.css';

export type OwnersTabProps = {
  unitId: number;
  canWrite: boolean;
  onChanged: () => void;
};

type Mode = 'list' | 'coowner' | 'tenant';
const EMPTY: PartyValues = { lastName: '', firstName: '', share: '', phone: '' };

export function OwnersTab({ unitId, canWrite, onChanged }: OwnersTabProps) {
  const resource = useResource<Ownership>(({ signal }) => loadOwnership(unitId, signal), [unitId]);
  const [mode, setMode] = useState<Mode>('list');
  const [values, setValues] = useState<PartyValues>(EMPTY);
  const [errors, setErrors] = useState<Partial<Record<keyof PartyValues | 'form', string>>>({});
  const [saving, setSaving] = useState(false);

  const open = (next: Mode) => {
    setValues(EMPTY);
    setErrors({});
    setMode(next);
  };

  const save = async () => {
    const found: typeof errors = {};
    if (values.firstName.trim() === '') found.firstName = 'Scrie prenumele.';
    if (values.lastName.trim() === '') found.lastName = 'Scrie numele de familie.';
    const share = parseShare(values.share);
    if (mode === 'coowner' && share.error) found.share = share.error;
    setErrors(found);
    if (Object.keys(found).length > 0) return;
    const body: Record<string, unknown> = {
      first_name: values.firstName.trim(),
      last_name: values.lastName.trim(),
      phone: values.phone.trim() || null,
    };
    setSaving(true);
    try {
      if (mode === 'coowner') await addCoOwner(unitId, { ...body, ownership_share: share.value });
      else await addTenant(unitId, body);
      toast(mode === 'coowner' ? 'Coproprietarul a fost adăugat.' : 'Chiriașul a fost adăugat.');
      setMode('list');
      resource.reload();
      onChanged();
    } catch (error) {
      setErrors({ form: errorMessage(error, 'Persoana nu a putut fi adăugată.') });
    } finally {
      setSaving(false);
    }
  };

  if (mode !== 'list') {
    const input = (key: keyof PartyValues, label: string, hint?: string) => (
      <Field label={label} error={errors[key]} hint={hint}>
        <Input value={values[key]} invalid={Boolean(errors[key])} onChange={(event) => setValues({ ...values, [key]: event.target.value })} />
      </Field>
    );
    return (
      <div className="residents-tab">
        <strong>{mode === 'coowner' ? 'Coproprietar nou' : 'Chiriaș nou'}</strong>
        {errors.form && <InlineError>{errors.form}</InlineError>}
        {input('lastName', 'Nume de familie')}
        {input('firstName', 'Prenume')}
        {mode === 'coowner' && input('share', 'Cotă-parte', 'Procentul deținut din apartament, 0–100. Poate rămâne gol.')}
        {input('phone', 'Telefon')}
        <div className="residents-tab__actions">
          <Button variant="ghost" onClick={() => setMode('list')} disabled={saving}>
            Renunță
          </Button>
          <Button variant="primary" loading={saving} onClick={() => void save()}>
            Adaugă
          </Button>
        </div>
      </div>
    );
  }

  if (resource.error)
    return (
      <ErrorState
        compact
        title="Nu am putut încărca proprietarii și chiriașii."
        description={`Nu am putut încărca proprietarii și chiriașii. ${errorMessage(resource.error)}`}
        retryLabel="Încearcă din nou"
        onRetry={resource.restart}
      />
    );
  if (!resource.data) return <p className="residents-tab__loading">Se încarcă proprietarii…</p>;
  const { owners, tenants } = resource.data;
  const buttons = canWrite && (
    <div className="residents-tab__actions">
      <Button size="sm" onClick={() => open('coowner')}>
        Coproprietar
      </Button>
      <Button size="sm" onClick={() => open('tenant')}>
        Chiriaș
      </Button>
    </div>
  );
  if (owners.length === 0 && tenants.length === 0)
    return (
      <div className="residents-tab">
        <EmptyState
          compact
          title="Niciun coproprietar sau chiriaș"
          description="Proprietarii există în fila „Locatari”; aici poți adăuga coproprietari (cu cotă-parte) și chiriași cu acces limitat."
        />
        {buttons}
      </div>
    );
  return (
    <div className="residents-tab">
      <div className="residents-tab__header">
        <strong>
          {owners.length} proprietari · {tenants.length} chiriași
        </strong>
        {buttons}
      </div>
      <h4>Proprietari</h4>
      <ul className="residents-list">
        {owners.map((owner, index) => (
          <li key={`${owner.name}-${index}`} className="residents-list__item">
            <strong>{owner.name}</strong>
            <span className="residents-list__meta">Cotă-parte: {shareLabel(owner.share)}</span>
            {owner.isPrimary && <Badge tone="brand">Contact principal</Badge>}
          </li>
        ))}
      </ul>
      <h4>Chiriași</h4>
      <ul className="residents-list">
        {tenants.map((tenant, index) => (
          <li key={`${tenant.name}-${index}`} className="residents-list__item">
            <strong>{tenant.name}</strong>
            {tenant.phone && <span className="residents-list__meta">{tenant.phone}</span>}
            <Badge tone="info">Chiriaș</Badge>
          </li>
        ))}
      </ul>
      <p className="residents-tab__note">Chiriașii au acces limitat: văd factura curentă, nu și restanțele istorice.</p>
    </div>
  );
}
