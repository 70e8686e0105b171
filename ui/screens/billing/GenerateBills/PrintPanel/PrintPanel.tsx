import { useState } from 'react';
import type { Period } from '../../../../core/WorkPeriod';
import { Dialog } from '../../../../kit/Dialog';
import { EmptyState } from '../../../../kit/EmptyState';
import { ErrorState } from '../../../../kit/ErrorState';
import { Button } from '../../../../kit/Button';
import { SkeletonForm } from '../../../../kit/SkeletonForm';
import { Tabs } from '../../../../kit/Tabs';
import { useResource } from '../../../../kit/screen/useResource';
import { loadGenerationStatus } from '../../../../domain/bills/billCalls';
import type { GenerationStatus } from '../../../../domain/bills/generationTypes';
import { monthText } from '../../../../domain/bills/generationTypes';
import { CustomTab, type LayoutRequest } from './CustomTab';
import { OfficialTab } from './OfficialTab';
import { SlipsTab } from './SlipsTab';
import './printPanel.css';

type PrintTab = 'official' | 'custom' | 'slips';

const TABS = [
  { value: 'official' as const, label: 'Documente oficiale', icon: 'document' as const },
  { value: 'custom' as const, label: 'PDF personalizat', icon: 'settings' as const },
  { value: 'slips' as const, label: 'Fluturași', icon: 'apartment' as const },
];

/** "Tipărire și PDF" for one month: printing starts from the month's generated bills. */
export function PrintPanel({ period, onClose }: { period: Period; onClose: () => void }) {
  const [tab, setTab] = useState<PrintTab>('official');
  const [layoutRequest, setLayoutRequest] = useState<LayoutRequest | null>(null);
  const pickLayout = (id: string | null) => {
    setLayoutRequest((previous) => ({ id, nonce: (previous?.nonce ?? 0) + 1 }));
    setTab('custom');
  };
  const status = useResource<GenerationStatus>(({ signal }) => loadGenerationStatus(period, signal), [period.year, period.month]);
  const month = monthText(period);

  let body;
  if (status.error) {
    body = <ErrorState title="Nu am putut verifica listele lunii" error={status.error} onRetry={status.restart} />;
  } else if (!status.data) {
    body = <SkeletonForm rows={6} />;
  } else if (status.data.count === 0) {
    body = (
      <EmptyState
        icon="document"
        title="Nu există liste generate"
        description={`Pentru ${month} nu s-au generat încă liste de plată, deci nu e ce tipări. Generează listele, apoi revino aici — atât varianta „de verificat”, cât și cea „finală” pornesc din listele generate.`}
        action={
          <Button variant="primary" onClick={onClose}>
            Înapoi la generare
          </Button>
        }
      />
    );
  } else {
    body = (
      <>
        <Tabs tabs={TABS} value={tab} ariaLabel="Tipărire și PDF" onChange={setTab} />
        <div role="tabpanel" aria-label={TABS.find((item) => item.value === tab)?.label} className="print-panel__tab">
          {tab === 'official' ? (
            <OfficialTab period={period} onPickLayout={pickLayout} />
          ) : tab === 'slips' ? (
            <SlipsTab period={period} />
          ) : (
            <CustomTab period={period} layoutRequest={layoutRequest} />
          )}
        </div>
      </>
    );
  }

  return (
    <Dialog open title="Tipărire și PDF" description={`Liste de plată · ${month}`} width={1180} onClose={onClose}>
      <div className="print-panel">{body}</div>
    </Dialog>
  );
}
