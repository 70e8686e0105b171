import type { ReactNode } from 'react';
import { formatDate } from '../../../core/dates';
import { formatMoney } from '../../../core/format';
import { Badge } from '../../../kit/Badge';
import { Button } from '../../../kit/Button';
import { ErrorState } from '../../../kit/ErrorState';
import { ProgressBar } from '../../../kit/ProgressBar';
import { Segmented } from '../../../kit/Segmented';
import { Spinner } from '../../../kit/Spinner';
import { isZeroBani, methodLabel, toLei, type DistributionLine, type MonthExpense } from '../../../domain/distribution/distributionTypes';
import { lineAreaLabel, lineSourceLabel } from '../../../domain/distribution/lineLabels';
import type { PreviewState } from '../../../domain/distribution/monthFigures';
import type { ReferenceData } from '../../../domain/distribution/referenceData';
import { SpreadTable } from './SpreadTable';

export type PanelProps = {
  expense: MonthExpense;
  preview: PreviewState | undefined;
  gap: number;
  method: string;
  periodText: string;
  data: ReferenceData | null;
  canWrite: boolean;
  onRetryPreview: () => void;
  onEditLine: (line: DistributionLine | null) => void;
  onDeleteLine: (line: DistributionLine) => void;
  onCategoryMode: () => void;
  onSplit: () => void;
  /** The invoice's settings section, below its lines. */
  settings: ReactNode;
};

function Fact({ label, children }: { label: string; children: ReactNode }) {
  return (
    <div className="distribution-fact">
      <dt>{label}</dt>
      <dd>{children}</dd>
    </div>
  );
}

function Coverage({ expense }: { expense: MonthExpense }) {
  const covered = expense.distributed;
  const rest = expense.amount_total - covered;
  const tail = isZeroBani(rest)
    ? ''
    : rest > 0
      ? ` · mai rămân ${formatMoney(toLei(rest))} lei`
      : ` · depășește factura cu ${formatMoney(toLei(-rest))} lei`;
  const badge = isZeroBani(rest) ? (
    <Badge tone="ok">Se închide</Badge>
  ) : rest > 0 ? (
    <Badge tone="warn">Incomplet</Badge>
  ) : (
    <Badge tone="danger">Prea mult</Badge>
  );
  return (
    <div className="distribution-coverage">
      <div className="distribution-coverage__text">
        <span>
          Liniile acoperă {formatMoney(toLei(covered))} din {formatMoney(toLei(expense.amount_total))} lei{tail}
        </span>
        {badge}
      </div>
      <ProgressBar thin value={expense.amount_total === 0 ? 0 : (covered * 100) / expense.amount_total} label="Acoperirea facturii" />
    </div>
  );
}

export function ExpensePanel({ expense, preview, gap, method, periodText, data, canWrite, onRetryPreview, onEditLine, onDeleteLine, onCategoryMode, onSplit, settings }: PanelProps) {
  const lines = expense.mode === 'lines' ? expense.lines : [];
  return (
    <div className="distribution-panel">
      <dl className="distribution-facts">
        <Fact label="Diferență de repartizare">
          <span className={isZeroBani(gap) ? undefined : 'distribution-danger'}>{formatMoney(toLei(gap))} lei</span>{' '}
          {isZeroBani(gap) ? <Badge tone="ok">Se închide</Badge> : <Badge tone="danger">Nu se închide</Badge>}
        </Fact>
        <Fact label="Total factură">{formatMoney(toLei(expense.amount_total))} lei</Fact>
        <Fact label="Repartizat pe linii">{formatMoney(toLei(expense.distributed))} lei</Fact>
        {expense.is_multi_month && <Fact label={`Cota lunii ${periodText}`}>{formatMoney(toLei(expense.monthly_amount))} lei</Fact>}
        <Fact label="Scadentă la">{formatDate(expense.due_date)}</Fact>
        <Fact label="Mod de repartizare">{method}</Fact>
        <Fact label="Apartamente atinse">{preview?.status === 'ready' ? preview.spread.apartmentCount : '—'}</Fact>
      </dl>

      {canWrite && (
        <Segmented<'category' | 'lines'>
          ariaLabel="Modul de repartizare"
          value={expense.mode}
          options={[
            { value: 'category', label: 'Metoda categoriei', hint: 'Fără linii: toată suma, pe coloana facturii' },
            { value: 'lines', label: 'Linii proprii', hint: 'Sume, arii și metode alese de tine' },
          ]}
          onChange={(mode) => {
            if (mode === expense.mode) return;
            if (mode === 'category') onCategoryMode();
            else onEditLine(null);
          }}
        />
      )}

      {expense.mode === 'category' ? (
        <p className="distribution-note">
          Cheltuiala n-are linii proprii: toată suma merge pe coloana „{expense.category_name}”, către toată asociația, cu metoda categoriei (
          {methodLabel(expense.category_method)}). Adaugă o linie ca s-o împarți pe alte coloane sau arii.
        </p>
      ) : (
        <>
          <ul className="distribution-lines" aria-label="Liniile facturii">
            {lines.map((line) => (
              <li key={line.id} className="distribution-line">
                <div className="distribution-line__text">
                  <span className="distribution-line__title">
                    {line.category_name} · {formatMoney(toLei(line.amount))} lei
                  </span>
                  <span className="distribution-line__sub">
                    {[lineAreaLabel(line, data), methodLabel(line.method), lineSourceLabel(line), line.description].filter((part) => part && part !== '—').join(' · ')}
                  </span>
                </div>
                {canWrite && (
                  <span className="distribution-line__actions">
                    <Button size="sm" variant="ghost" icon="edit" onClick={() => onEditLine(line)}>
                      Modifică linia
                    </Button>
                    <Button size="sm" variant="ghost" icon="trash" onClick={() => onDeleteLine(line)}>
                      Șterge linia
                    </Button>
                  </span>
                )}
              </li>
            ))}
          </ul>
          <Coverage expense={expense} />
        </>
      )}
      {canWrite && (
        <div className="distribution-panel__actions">
          <Button icon="plus" onClick={() => onEditLine(null)}>
            Adaugă linie
          </Button>
          <Button
            disabled={expense.mode === 'lines' && expense.remaining < 1}
            title={expense.mode === 'lines' && expense.remaining < 1 ? 'Liniile acoperă deja toată factura' : undefined}
            onClick={onSplit}
          >
            Împarte pe coloane
          </Button>
        </div>
      )}

      {settings}

      <section className="distribution-panel__section">
        <h3 className="distribution-panel__heading">Sumele pe apartamente</h3>
        {!preview || preview.status === 'loading' ? (
          <Spinner />
        ) : preview.status === 'unavailable' ? (
          <p className="distribution-note">
            Cheltuiala n-are coloană sau folosește o metodă pe care serverul nu o poate simula, deci sumele pe apartament nu se pot calcula din
            acest ecran.
          </p>
        ) : preview.status === 'error' ? (
          <ErrorState compact title="Nu am putut calcula sumele pe apartament" error={preview.error} onRetry={onRetryPreview} />
        ) : (
          <SpreadTable spread={preview.spread} areas={data?.areaOf} />
        )}
      </section>
    </div>
  );
}
