import { useState } from 'react';
import { Badge } from '../../../kit/Badge';
import { Switch } from '../../../kit/Switch';
import { Tabs } from '../../../kit/Tabs';
import { formatLei } from '../../../core/format';
import { DASH, balanceState, floorLabel, sharesLabel, surfaceLabel, type UnitRow } from '../../../domain/apartments/unitRows';
import { MetersTab } from './tabs/MetersTab';
import { OwnersTab } from './tabs/OwnersTab';
import { ResidentsTab } from './tabs/ResidentsTab';
import { ConventionsTab } from './tabs/ConventionsTab';
import { PaymentsTab } from './tabs/PaymentsTab';
import { LedgerTab } from './tabs/LedgerTab';

export type UnitPanelProps = {
  row: UnitRow;
  canWrite: boolean;
  onPaperless: (paperless: boolean) => void;
  /** The tab the panel opens on ("locatari" after an owner that could not be saved). */
  initialTab?: UnitTab;
  /** Refreshes the unit's row after a change made in a tab. */
  onUnitChanged?: () => void;
  onDirtyChange?: (dirty: boolean) => void;
};

export type UnitTab = 'detalii' | 'locatari' | 'proprietari' | 'contoare' | 'conventii' | 'plati' | 'fisa';

function BalanceCard({ balance }: { balance: number }) {
  const state = balanceState(balance);
  const title = state === 'debt' ? 'Restanță către asociație' : state === 'credit' ? 'Credit în favoarea proprietarului' : 'Sold';
  return (
    <div className={`apartments-balance apartments-balance--${state}`}>
      <span className="apartments-balance__title">{title}</span>
      <strong className="apartments-balance__value">{state === 'settled' ? 'La zi' : formatLei(Math.abs(balance))}</strong>
    </div>
  );
}

/** The open unit in view mode: balance card and the details tab (the other tabs come with their registers). */
export function UnitPanel({ row, canWrite, onPaperless, initialTab = 'detalii', onUnitChanged = () => undefined, onDirtyChange }: UnitPanelProps) {
  const [tab, setTab] = useState<UnitTab>(initialTab);
  const unit = row.unit;
  const address = unit.staircase?.building ? unit.building?.address : unit.building?.address;
  const facts: [string, string][] = [
    ['Tip', row.type === 'commercial' ? 'Spațiu comercial' : 'Apartament'],
    ['Etaj', floorLabel(row.floor)],
    ['Camere', row.rooms === null ? DASH : String(row.rooms)],
    ['Suprafață utilă', row.surface === 0 ? DASH : `${surfaceLabel(row.surface)} m²`],
    ['Cotă-parte', sharesLabel(row.shares)],
    ['Persoane declarate', String(row.persons)],
    ['Bloc', row.building],
    ['Scară', row.staircase],
  ];
  if (address) facts.push(['Adresa blocului', address]);
  return (
    <div className="apartments-panel">
      <BalanceCard balance={row.balance} />
      <Tabs
        tabs={[
          { value: 'detalii', label: 'Detalii' },
          { value: 'locatari', label: 'Locatari' },
          { value: 'proprietari', label: 'Proprietari' },
          { value: 'contoare', label: 'Contoare' },
          { value: 'conventii', label: 'Convenții' },
          { value: 'plati', label: 'Plăți și fonduri' },
          { value: 'fisa', label: 'Fișa de cont' },
        ]}
        value={tab}
        ariaLabel="Fișa apartamentului"
        onChange={setTab}
      />
      {tab === 'locatari' && (
        <ResidentsTab unitId={row.id} unitNumber={String(unit.number)} canWrite={canWrite} onChanged={onUnitChanged} onDirtyChange={onDirtyChange} />
      )}
      {tab === 'conventii' && <ConventionsTab unitId={row.id} onChanged={onUnitChanged} />}
      {tab === 'proprietari' && <OwnersTab unitId={row.id} canWrite={canWrite} onChanged={onUnitChanged} />}
      {tab === 'plati' && <PaymentsTab unitId={row.id} />}
      {tab === 'fisa' && <LedgerTab unitId={row.id} />}
      {tab === 'contoare' && <MetersTab unitId={row.id} unitNumber={String(unit.number)} canWrite={canWrite} />}
      {tab === 'detalii' && (
        <>
          <div className="apartments-badges">
            {unit.is_active === false && <Badge tone="neutral">Inactiv</Badge>}
            {unit.is_exempt && <Badge tone="warn">{unit.exempt_reason ? `Exemptat: ${unit.exempt_reason}` : 'Exemptat'}</Badge>}
            {unit.hot_water_disconnected && <Badge tone="info">Debranșat apă caldă</Badge>}
            {unit.heating_disconnected && <Badge tone="info">Debranșat căldură</Badge>}
            {!canWrite && row.paperless && <Badge tone="info">Fluturaș doar online</Badge>}
          </div>
          <dl className="apartments-facts">
            {facts.map(([label, value]) => (
              <div key={label} className="apartments-facts__item">
                <dt>{label}</dt>
                <dd>{value}</dd>
              </div>
            ))}
          </dl>
          {canWrite && (
            <Switch
              checked={row.paperless}
              label="Fluturaș doar online (fără hârtie)"
              hint="Apartamentul nu mai e inclus implicit în lotul de fluturași tipăriți."
              onChange={onPaperless}
            />
          )}
        </>
      )}
    </div>
  );
}
