import { EmptyState } from '../../../kit/EmptyState';
import type { Cashflow } from '../../../domain/dashboard/analysesRead';
import { loadCashflow } from '../../../domain/dashboard/dashboardCalls';
import { isEmptyAssociation, type AdminDashboard } from '../../../domain/dashboard/dashboardRead';
import { ActionsPanel } from './ActionsPanel';
import { CashflowPanel, DebtorsPanel, ExpensesPanel, FundsPanel } from './Analyses';
import { AssociationFigures } from './AssociationFigures';
import { ClosingChecklist } from './ClosingChecklist';
import { HealthPanel } from './HealthPanel';
import { useBoardResource } from './useBoardResource';

export function AdminBoard({ board, refreshes }: { board: AdminDashboard; refreshes: number }) {
  // The cash-flow series serves both a card's badge and its own chart.
  const cashflow = useBoardResource<Cashflow>(({ signal }) => loadCashflow(signal), [], refreshes);
  if (isEmptyAssociation(board)) {
    return (
      <div className="dashboard">
        <EmptyState
          icon="building"
          title="Asociația nu are încă date"
          description="Adaugă apartamentele și introdu prima factură de furnizor. Pe măsură ce apar date, aici se strâng lucrurile care cer atenție și cifrele lunii."
        />
      </div>
    );
  }
  const urgent = board.actions.some((action) => action.severity === 'danger');
  const actions = <ActionsPanel actions={board.actions} />;
  return (
    <div className="dashboard">
      <ClosingChecklist actions={board.actions} refreshes={refreshes} />
      {urgent && actions}
      <AssociationFigures kpis={board.kpis} series={cashflow.data?.series} />
      <HealthPanel kpis={board.kpis} />
      {!urgent && actions}
      <div className="dashboard-analyses">
        <CashflowPanel cashflow={cashflow} />
        <ExpensesPanel refreshes={refreshes} />
        <DebtorsPanel refreshes={refreshes} />
        <FundsPanel funds={board.kpis.fundBalances} />
      </div>
    </div>
  );
}
