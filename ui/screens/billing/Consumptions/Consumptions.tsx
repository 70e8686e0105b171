import { useState } from 'react';
import { Page } from '../../../kit/Page';
import { PageHeader } from '../../../kit/PageHeader';
import { Segmented } from '../../../kit/Segmented';
import { useModuleAccess } from '../../../core/useModuleAccess';
import { ConventionsView } from './ConventionsView';
import { HistoryView } from './HistoryView';
import './consumptions.css';

type View = 'history' | 'conventions';

export function Consumptions() {
  const { canWrite, can } = useModuleAccess('consumuri');
  const [view, setView] = useState<View>('history');
  return (
    <Page>
      <PageHeader
        title="Consumuri"
        subtitle={
          view === 'history'
            ? 'Istoricul citirilor și evoluția consumului, pe apartament și pe contor.'
            : 'Cantități convenționale pentru apartamentele fără citire'
        }
        actions={
          <Segmented<View>
            ariaLabel="Vederea ecranului Consumuri"
            options={[
              { value: 'history', label: 'Istoric consum' },
              { value: 'conventions', label: 'Convenții de consum' },
            ]}
            value={view}
            onChange={setView}
          />
        }
      />
      {view === 'history' ? <HistoryView /> : <ConventionsView canWrite={canWrite && can('billing.configure')} />}
    </Page>
  );
}
