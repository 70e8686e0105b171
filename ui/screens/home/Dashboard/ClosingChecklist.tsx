import { useNavigate } from 'react-router-dom';
import { periodLabel } from '../../../core/dates';
import { usePermissions } from '../../../core/usePermissions';
import { PermissionStore } from '../../../core/PermissionStore';
import { useWorkPeriod } from '../../../core/useWorkPeriod';
import { WorkPeriod } from '../../../core/WorkPeriod';
import { renderIcon } from '../../../kit/icons';
import { Panel } from '../../../kit/Panel';
import type { Resource } from '../../../kit/screen/useResource';
import { checklistSteps, type Check } from '../../../domain/dashboard/checklist';
import { loadInvoiceRemainders, loadReadingsProgress, loadSendingStatus } from '../../../domain/dashboard/dashboardCalls';
import type { ReadingsProgress } from '../../../domain/bills/generationTypes';
import type { DashboardAction } from '../../../domain/dashboard/dashboardRead';
import { useBoardResource } from './useBoardResource';

function checkOf<T>(resource: Resource<T>): Check<T> {
  if (resource.data !== undefined) return { state: 'done', value: resource.data };
  return resource.error ? { state: 'failed' } : { state: 'pending' };
}

export function ClosingChecklist({ actions, refreshes }: { actions: readonly DashboardAction[]; refreshes: number }) {
  const period = useWorkPeriod();
  usePermissions();
  const navigate = useNavigate();
  const deps = [period.year, period.month];
  // Each call fails alone: its steps say they could not be checked and the rest of the board stays.
  const readings = useBoardResource<ReadingsProgress>(({ signal }) => loadReadingsProgress(period, signal), deps, refreshes);
  const invoices = useBoardResource<{ remainingBani: number }[]>(({ signal }) => loadInvoiceRemainders(period, signal), deps, refreshes);
  const generation = useBoardResource<{ count: number; sent: number }>(({ signal }) => loadSendingStatus(period, signal), deps, refreshes);
  const steps = checklistSteps({
    period,
    readings: checkOf(readings),
    invoices: checkOf(invoices),
    generation: checkOf(generation),
    actions,
    accounting: PermissionStore.feat('accounting'),
  });
  const firstLoad = [readings, invoices, generation].some((resource) => resource.data === undefined && resource.loading);
  const done = steps.filter((step) => step.done).length;

  const open = (href: string) => {
    WorkPeriod.set(period);
    void navigate(href);
  };

  return (
    <Panel title={`Închiderea lunii · ${periodLabel(period.year, period.month)}`} subtitle={firstLoad ? 'Se verifică pașii…' : `${done} din ${steps.length} pași gata`}>
      <ol className="dashboard-checklist">
        {steps.map((step, index) => (
          <li key={step.id}>
            <button type="button" className={step.done ? 'dashboard-step dashboard-step--done' : 'dashboard-step'} onClick={() => open(step.href)}>
              <span className="dashboard-step__mark" aria-label={step.done ? 'gata' : 'de făcut'}>
                {step.done ? renderIcon('check', 14) : index + 1}
              </span>
              <span className="dashboard-step__text">
                <span className="dashboard-step__title">{step.title}</span>
                <span className="dashboard-step__detail">{step.detail}</span>
              </span>
            </button>
          </li>
        ))}
      </ol>
    </Panel>
  );
}
