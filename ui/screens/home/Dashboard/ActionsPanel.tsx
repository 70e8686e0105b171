import { Badge } from '../../../kit/Badge';
import { EmptyState } from '../../../kit/EmptyState';
import { Panel } from '../../../kit/Panel';
import type { Tone } from '../../../kit/tone';
import { toneColor } from '../../../kit/tone';
import type { DashboardAction } from '../../../domain/dashboard/dashboardRead';
import { useOpenRoute } from './useOpenRoute';

const SEVERITY_TONE: Record<DashboardAction['severity'], Tone> = { danger: 'danger', warning: 'warn', info: 'info' };
const SEVERITY_NAME: Record<DashboardAction['severity'], string> = { danger: 'urgent', warning: 'atenție', info: 'informare' };

export function ActionsPanel({ actions }: { actions: readonly DashboardAction[] }) {
  const openRoute = useOpenRoute();
  const subtitle =
    actions.length === 0
      ? 'Nimic nu blochează luna'
      : `${actions.length} ${actions.length === 1 ? 'lucru' : 'lucruri'} de rezolvat, în ordinea urgenței`;
  return (
    <Panel title="Acțiuni necesare" subtitle={subtitle} flush={actions.length > 0}>
      {actions.length === 0 ? (
        <EmptyState compact icon="check" title="Totul e la zi" description="Indexurile sunt transmise, facturile repartizate, listele generate. Nimic nu așteaptă." />
      ) : (
        <ul className="dashboard-actions">
          {actions.map((action, index) => {
            const open = openRoute(`${action.route}${action.query}`);
            const body = (
              <>
                <span className="dashboard-actions__mark" style={{ background: toneColor(SEVERITY_TONE[action.severity]) }} aria-label={SEVERITY_NAME[action.severity]} role="img" />
                <span className="dashboard-actions__text">
                  <span className="dashboard-actions__title">{action.title}</span>
                  {action.detail !== '' && <span className="dashboard-actions__detail">{action.detail}</span>}
                </span>
                {!open && <Badge>în curând</Badge>}
                {action.count > 0 && <Badge tone={SEVERITY_TONE[action.severity]}>{action.count}</Badge>}
              </>
            );
            return (
              <li key={`${action.key}-${index}`}>
                {open ? (
                  <button type="button" className="dashboard-actions__row dashboard-actions__row--button" onClick={open}>
                    {body}
                  </button>
                ) : (
                  <div className="dashboard-actions__row">{body}</div>
                )}
              </li>
            );
          })}
        </ul>
      )}
    </Panel>
  );
}
