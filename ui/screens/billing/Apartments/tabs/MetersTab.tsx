import { useState } from 'react';
import { Badge } from '../../../../kit/Badge';
import { Button } from '../../../../kit/Button';
import { EmptyState } from '../../../../kit/EmptyState';
import { ErrorState } from '../../../../kit/ErrorState';
import { useResource } from '../../../../kit/screen/useResource';
import { formatDate } from '../../../../core/dates';
import { errorMessage } from '../../../../core/errorMessage';
import { useModuleAccess } from '../../../../core/useModuleAccess';
import { listUnitMeters, listUtilityTypes } from '../../../../domain/meterCards/meterCardCalls';
import {
  calibrationBadge,
  groupMeters,
  lastReadingText,
  localIsoDate,
  locationLabel,
  outOfUseText,
  stateLabel,
  utilityLabel,
  utilityUnit,
  type UnitMeter,
  type UtilityType,
} from '../../../../domain/meterCards/meterCards';
import { DeactivateMeterDialog } from './DeactivateMeterDialog';
import { MeterFormDialog } from './MeterFormDialog';
import { QuickReadingDialog } from './QuickReadingDialog';
import { ReplaceMeterDialog } from './ReplaceMeterDialog';
import './metersTab.css';

export type MetersTabProps = {
  unitId: number;
  unitNumber: string;
  canWrite: boolean;
};

type Loaded = { meters: UnitMeter[]; types: UtilityType[] };
type Open =
  | { kind: 'form'; meter: UnitMeter | null }
  | { kind: 'replace' | 'deactivate' | 'reading'; meter: UnitMeter };

async function loadMeters(unitId: number, signal: AbortSignal): Promise<Loaded> {
  // Without the type list the cards still show, under unnamed types.
  const [meters, types] = await Promise.all([listUnitMeters(unitId, signal), listUtilityTypes(signal).catch(() => [])]);
  return { meters, types };
}

const STATE_TONES: Record<string, 'danger' | 'warn'> = { defect: 'danger', sigiliu_rupt: 'warn', lipsa: 'danger' };

export function MetersTab({ unitId, unitNumber, canWrite }: MetersTabProps) {
  const { can } = useModuleAccess('citiri-contoare');
  const writable = canWrite && can('meters.manage');
  const resource = useResource<Loaded>(({ signal }) => loadMeters(unitId, signal), [unitId]);
  const [showRetired, setShowRetired] = useState(false);
  const [open, setOpen] = useState<Open | null>(null);

  if (resource.error)
    return (
      <ErrorState
        compact
        title="Nu am putut încărca contoarele"
        description={errorMessage(resource.error)}
        retryLabel="Încearcă din nou"
        onRetry={resource.restart}
      />
    );
  if (!resource.data) return <p className="meters-tab__note">Se încarcă contoarele…</p>;

  const { meters, types } = resource.data;
  const typeOf = (meter: UnitMeter) => types.find((type) => type.id === meter.utilityTypeId);
  const groups = groupMeters(meters, types);
  const retired = meters.filter((meter) => !meter.isActive);
  const today = localIsoDate();
  const close = () => setOpen(null);
  const saved = () => {
    setOpen(null);
    resource.reload();
  };

  const card = (meter: UnitMeter) => {
    const unit = utilityUnit(typeOf(meter));
    const badge = meter.isActive ? calibrationBadge(meter.nextCalibrationDate, today) : null;
    return (
      <li key={meter.id} className="meters-tab__card" data-meter={meter.serial}>
        <div className="meters-tab__card-head">
          <strong className="meters-tab__serial">{meter.serial || 'Fără serie'}</strong>
          <div className="meters-tab__badges">
            {meter.location && <Badge tone="neutral">{locationLabel(meter.location)}</Badge>}
            {meter.status !== 'functional' && <Badge tone={STATE_TONES[meter.status] ?? 'warn'}>{stateLabel(meter.status)}</Badge>}
            {meter.isActive ? <Badge tone="ok">Activ</Badge> : <Badge tone="neutral">Scos din uz</Badge>}
            {badge && <Badge tone={badge.tone}>{badge.label}</Badge>}
          </div>
        </div>
        {meter.isActive ? (
          <>
            <span className="meters-tab__line">{lastReadingText(meter, unit)}</span>
            {(meter.installDate || meter.calibrationDate) && (
              <span className="meters-tab__meta">
                {meter.installDate && `Montat: ${formatDate(meter.installDate)}`}
                {meter.installDate && meter.calibrationDate && ' · '}
                {meter.calibrationDate && `Ultima verificare: ${formatDate(meter.calibrationDate)}`}
              </span>
            )}
            {writable && (
              <div className="meters-tab__actions">
                <Button size="sm" onClick={() => setOpen({ kind: 'reading', meter })}>
                  Citire rapidă
                </Button>
                <Button size="sm" variant="ghost" onClick={() => setOpen({ kind: 'form', meter })}>
                  Modifică
                </Button>
                <Button size="sm" variant="ghost" onClick={() => setOpen({ kind: 'replace', meter })}>
                  Înlocuiește
                </Button>
                <Button size="sm" variant="ghost" onClick={() => setOpen({ kind: 'deactivate', meter })}>
                  Scoate din uz
                </Button>
              </div>
            )}
          </>
        ) : (
          <span className="meters-tab__meta">{outOfUseText(meter, meters)}</span>
        )}
      </li>
    );
  };

  const openUnit = open && open.meter ? utilityUnit(typeOf(open.meter)) : 'mc';
  return (
    <div className="meters-tab" aria-label={`Contoarele apartamentului ${unitNumber}`} role="region">
      {groups.length === 0 ? (
        <EmptyState
          compact
          title="Niciun contor activ"
          description="Apartamentul nu are contoare. Adaugă unul sau importă contoarele în masă din Citiri contoare."
          primaryAction={writable ? { label: 'Adaugă contor', onClick: () => setOpen({ kind: 'form', meter: null }) } : undefined}
        />
      ) : (
        <>
          <div className="meters-tab__header">
            <strong>Contoare active</strong>
            {writable && (
              <Button size="sm" onClick={() => setOpen({ kind: 'form', meter: null })}>
                Adaugă contor
              </Button>
            )}
          </div>
          {groups.map((group) => (
            <section key={group.type.id} className="meters-tab__group">
              <h4 className="meters-tab__group-title">
                {group.unknown ? <span className="meters-tab__meta">· tip fără nume</span> : `${utilityLabel(group.type)} (${utilityUnit(group.type)})`}
              </h4>
              <ul className="meters-tab__list">{group.meters.map(card)}</ul>
            </section>
          ))}
        </>
      )}
      {retired.length > 0 && (
        <>
          <div>
            <Button size="sm" variant="ghost" aria-expanded={showRetired} onClick={() => setShowRetired(!showRetired)}>
              {`${showRetired ? 'Ascunde' : 'Arată'} contoarele scoase din uz (${retired.length})`}
            </Button>
          </div>
          {showRetired && <ul className="meters-tab__list">{retired.map(card)}</ul>}
        </>
      )}
      {open?.kind === 'form' && <MeterFormDialog unitId={unitId} meter={open.meter} types={types} onClose={close} onSaved={saved} />}
      {open?.kind === 'replace' && <ReplaceMeterDialog meter={open.meter} unit={openUnit} onClose={close} onSaved={saved} />}
      {open?.kind === 'deactivate' && <DeactivateMeterDialog meter={open.meter} unit={openUnit} onClose={close} onSaved={saved} />}
      {open?.kind === 'reading' && <QuickReadingDialog meter={open.meter} unit={openUnit} onClose={close} onSaved={saved} />}
    </div>
  );
}
