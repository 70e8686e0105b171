import { WorkPeriod, type Period } from '../../core/WorkPeriod';
import type { DashboardAction } from './dashboardRead';

/** One checklist call: still running, failed, or answered. */
export type Check<T> = { state: 'pending' } | { state: 'failed' } | { state: 'done'; value: T };

export interface ChecklistInputs {
  period: Period;
  readings: Check<{ submitted: number; total_with_meters: number }>;
  /** What is left to distribute of each of the month's invoices, in whole bani. */
  invoices: Check<readonly { remainingBani: number }[]>;
  generation: Check<{ count: number; sent: number }>;
  actions: readonly DashboardAction[];
  accounting: boolean;
}

export interface ChecklistStep {
  id: string;
  title: string;
  detail: string;
  done: boolean;
  /** Route with the period query. */
  href: string;
}

const PENDING = '…';
const UNKNOWN = 'Nu am putut verifica';

function detailOf<T>(check: Check<T>, known: (value: T) => string): string {
  if (check.state === 'pending') return PENDING;
  if (check.state === 'failed') return UNKNOWN;
  return known(check.value);
}

const valueOf = <T>(check: Check<T>): T | null => (check.state === 'done' ? check.value : null);

export function checklistSteps({ period, readings, invoices, generation, actions, accounting }: ChecklistInputs): ChecklistStep[] {
  const query = WorkPeriod.toQuery(period);
  const readingsValue = valueOf(readings);
  const invoiceList = valueOf(invoices);
  const hasInvoices = invoiceList !== null && invoiceList.length > 0;
  const unbalanced = invoiceList?.filter((invoice) => invoice.remainingBani !== 0).length ?? 0;
  const status = valueOf(generation);
  const unreconciled = actions.find((action) => action.key === 'unreconciled_transactions');
  const unclosed = actions.some((action) => action.key === 'period_not_closed');

  const steps: ChecklistStep[] = [
    {
      id: 'readings',
      title: 'Indexuri',
      done: readingsValue !== null && (readingsValue.total_with_meters === 0 || readingsValue.submitted >= readingsValue.total_with_meters),
      detail: detailOf(readings, (value) => (value.total_with_meters === 0 ? 'Niciun contor de citit' : `${value.submitted} din ${value.total_with_meters}`)),
      href: `/admin/bulk-readings${query}`,
    },
    {
      id: 'invoices',
      title: 'Facturi introduse',
      done: hasInvoices,
      detail: detailOf(invoices, (value) => (value.length === 0 ? 'Nicio factură pe luna asta' : `${value.length} ${value.length === 1 ? 'factură' : 'facturi'}`)),
      href: `/admin/providers${query}`,
    },
    {
      id: 'distribution',
      title: 'Toate repartizate',
      done: hasInvoices && unbalanced === 0,
      detail: detailOf(invoices, () => (unbalanced === 0 ? 'Nicio sumă rămasă' : `${unbalanced} cu diferență`)),
      href: `/admin/distribution${query}`,
    },
    {
      id: 'generation',
      title: 'Liste generate',
      done: status !== null && status.count > 0,
      detail: detailOf(generation, (value) => (value.count > 0 ? `${value.count} liste` : 'Încă negenerate')),
      href: `/admin/generate-bills${query}`,
    },
    {
      id: 'sent',
      title: 'Locatari anunțați',
      done: status !== null && status.count > 0 && status.sent >= status.count,
      detail: detailOf(generation, (value) => (value.count > 0 ? `${value.sent} din ${value.count} trimise` : 'După generarea listelor')),
      href: `/admin/generate-bills${query}`,
    },
    {
      id: 'reconciliation',
      title: 'Încasări potrivite cu banca',
      done: unreconciled === undefined,
      detail: unreconciled?.title ?? 'Nicio încasare bancară nepotrivită',
      href: '/admin/reconciliation',
    },
  ];
  if (accounting) {
    steps.push({
      id: 'closing',
      title: 'Lună închisă',
      done: !unclosed,
      detail: unclosed ? 'Perioada e deschisă' : 'Nu mai așteaptă închidere',
      href: `/accounting/periods${WorkPeriod.toQuery(period, true)}`,
    });
  }
  return steps;
}
