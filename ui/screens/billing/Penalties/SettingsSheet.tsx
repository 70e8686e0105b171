import { useState } from 'react';
import { Button } from '../../../kit/Button';
import { ErrorState } from '../../../kit/ErrorState';
import { Field } from '../../../kit/Field';
import { Input } from '../../../kit/Input';
import { Sheet } from '../../../kit/Sheet';
import { Switch } from '../../../kit/Switch';
import { toast } from '../../../kit/toast';
import { useResource } from '../../../kit/screen/useResource';
import { SessionStore } from '../../../core/SessionStore';
import { loadPenaltySettings, savePenaltySettings } from '../../../domain/penalties/penaltyCalls';
import { settingsForm, validateSettings, type PenaltySettings, type PenaltySettingsForm, type SettingsErrors } from '../../../domain/penalties/penaltySettings';

export type SettingsSheetProps = {
  open: boolean;
  canWrite: boolean;
  onClose: () => void;
};

function SettingsForm({ tenantId, initial, canWrite, onClose }: { tenantId: string; initial: PenaltySettings; canWrite: boolean; onClose: () => void }) {
  const [form, setForm] = useState<PenaltySettingsForm>(() => settingsForm(initial));
  const [errors, setErrors] = useState<SettingsErrors>({});
  const [saving, setSaving] = useState(false);
  const change = (next: Partial<PenaltySettingsForm>) => {
    setForm({ ...form, ...next });
    setErrors({});
  };
  const save = async () => {
    const found = validateSettings(form);
    setErrors(found);
    if (Object.keys(found).length > 0) {
      toast.warn('Setările nu sunt valide', 'Corectează valorile marcate înainte de salvare.');
      return;
    }
    setSaving(true);
    try {
      const message = await savePenaltySettings(tenantId, form);
      toast.ok(message ?? 'Setările de penalizare au fost salvate.');
      onClose();
    } catch (error) {
      toast.error(error, 'Setările nu au fost salvate');
    } finally {
      setSaving(false);
    }
  };
  const off = !form.enabled || !canWrite;
  return (
    <form
      className="penalties-settings"
      noValidate
      onSubmit={(event) => {
        event.preventDefault();
        if (canWrite) void save();
      }}
    >
      <Switch
        checked={form.enabled}
        disabled={!canWrite}
        label="Penalizări automate"
        hint="Se aplică la întârzierile la plată."
        onChange={(enabled) => change({ enabled })}
      />
      <Field label="Cotă zilnică" error={errors.dailyRate}>
        <Input numeric inputMode="decimal" suffix="%" disabled={off} value={form.dailyRate} onChange={(event) => change({ dailyRate: event.target.value })} />
      </Field>
      <Field label="Zile de grație" error={errors.graceDays}>
        <Input numeric inputMode="numeric" suffix="zile" disabled={off} value={form.graceDays} onChange={(event) => change({ graceDays: event.target.value })} />
      </Field>
      <Field label="Plafon" error={errors.cap}>
        <Input numeric inputMode="decimal" suffix="%" disabled={off} value={form.cap} onChange={(event) => change({ cap: event.target.value })} />
      </Field>
      {canWrite && (
        <div className="penalties-settings__actions">
          <Button variant="ghost" disabled={saving} onClick={onClose}>
            Renunță
          </Button>
          <Button type="submit" variant="primary" disabled={saving}>
            Salvează setările
          </Button>
        </div>
      )}
    </form>
  );
}

/** The association's penalty rule: daily rate, grace days and cap used by the next calculation. */
export function SettingsSheet({ open, canWrite, onClose }: SettingsSheetProps) {
  const tenantId = SessionStore.tenantId;
  const settings = useResource<PenaltySettings | null>(
    ({ signal }) => (open && tenantId ? loadPenaltySettings(tenantId, signal) : Promise.resolve(null)),
    [open, tenantId],
    { followDataChanged: false },
  );

  return (
    <Sheet
      open={open}
      onClose={onClose}
      title="Setările de penalizare ale asociației"
      subtitle="Cota zilnică, zilele de grație și plafonul legal folosite la următoarea recalculare."
    >
      {!tenantId ? (
        <p className="penalties-note">API-ul nu permite editarea setărilor pentru asociația curentă.</p>
      ) : settings.error ? (
        <ErrorState compact title="Nu am putut încărca setările" error={settings.error} retryLabel="Încearcă din nou" onRetry={settings.restart} />
      ) : !settings.data ? (
        <p className="penalties-note">Se încarcă setările…</p>
      ) : (
        <SettingsForm key={JSON.stringify(settings.data)} tenantId={tenantId} initial={settings.data} canWrite={canWrite} onClose={onClose} />
      )}
    </Sheet>
  );
}
