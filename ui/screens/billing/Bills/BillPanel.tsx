import { useState, type ReactNode } from 'react';
import { Badge } from '../../../kit/Badge';
import { Button } from '../../../kit/Button';
import { InlineNote } from '../../../kit/InlineNote';
import { Sheet } from '../../../kit/Sheet';
import { toast } from '../../../kit/toast';
import { useResource } from '../../../kit/screen/useResource';
import { cx } from '../../../kit/cx';
import { daysFromToday, formatDate } from '../../../core/dates';
import { formatLei, formatMoney, formatQuantity } from '../../../core/format';
import { openPdfExternally } from '../../../core/handOffPdf';
import { openExternal } from '../../../core/openExternal';
import { pluralRo } from '../../../core/plural';
import { loadBill, loadBillPdf } from '../../../domain/bills/billCalls';
import { METHOD_LABELS, type Bill, type BillLine } from '../../../domain/bills/billRead';
import { billPdfFileName, hasRest, overdueDaysText, toBillRow, todayIso, totalCheck } from '../../../domain/bills/billRows';
import { PaperlessBillNote } from '../../../domain/paperless/PaperlessBillNote';
import { statusTone } from './billColumns';

export type BillPanelProps = {
  /** The list's copy, shown until (or instead of) the fresh one. */
  bill: Bill | null;
  canViewAll: boolean;
  signedIn: boolean;
  onClose: () => void;
};

const lei = (bani: number) => formatLei(bani / 100);

const FUND_HINTS = {
  repair: 'Sumă strânsă lunar pentru întreținerea și reparațiile părților comune (acoperiș, fațadă, instalații).',
  rolling: 'Rezerva de numerar pentru plățile curente; acoperă golurile de încasare de la o lună la alta.',
};

function Step({ sign, label, amount, hint, title, tone, strong }: {
  sign?: '+' | '−';
  label: string;
  amount: number;
  hint?: string;
  title?: string;
  tone?: 'ok' | 'danger';
  strong?: boolean;
}) {
  return (
    <li className={cx('bill-panel__step', amount === 0 && 'bill-panel__step--zero', strong && 'bill-panel__step--total', tone && `bill-panel__step--${tone}`)}>
      <span className="bill-panel__sign" aria-hidden="true">
        {sign ?? ''}
      </span>
      <span className="bill-panel__label" title={title}>
        {label}
        {hint && <span className="bill-panel__hint">{hint}</span>}
      </span>
      <span className="bill-panel__amount">{lei(amount)}</span>
    </li>
  );
}

function lineDetail(line: BillLine): string | null {
  if (line.quantity !== null && line.unitPrice !== null) {
    return `${formatQuantity(line.quantity)} ${line.unit} × ${formatMoney(line.unitPrice)} lei`.replace('  ', ' ');
  }
  return METHOD_LABELS[line.method] ?? null;
}

function Line({ line }: { line: BillLine }) {
  const detail = lineDetail(line);
  const column = line.categoryName && line.categoryName.toLowerCase() !== line.description.toLowerCase() ? line.categoryName : null;
  const facts: ReactNode[] = [];
  if (detail) facts.push(detail);
  if (line.providerName) facts.push(line.providerName);
  if (line.invoiceNumber) facts.push(`fact. ${line.invoiceNumber}`);
  if (line.invoiceTotal !== null && line.invoiceTotal - line.amount > 0.5) facts.push(`din factura de ${formatMoney(line.invoiceTotal / 100)} lei`);
  return (
    <li className="bill-panel__line">
      <div className="bill-panel__line-main">
        <span className="bill-panel__line-name">{line.description}</span>
        <span className="bill-panel__amount">{lei(line.amount)}</span>
      </div>
      {column && <div className="bill-panel__line-column">{column}</div>}
      {(facts.length > 0 || line.documentUrl) && (
        <div className="bill-panel__line-facts">
          {facts.map((fact, i) => (
            <span key={i}>{fact}</span>
          ))}
          {line.documentUrl && (
            <button type="button" className="bill-panel__link" title="Deschide factura furnizorului (PDF)" onClick={() => void openExternal(line.documentUrl)}>
              Vezi factura ↗
            </button>
          )}
        </div>
      )}
    </li>
  );
}

export function BillPanel({ bill: listed, canViewAll, signedIn, onClose }: BillPanelProps) {
  const id = listed?.id ?? null;
  const [opening, setOpening] = useState(false);
  // A failure keeps the list's copy: it already holds every figure of the total.
  const fresh = useResource<Bill | null>(({ signal }) => (id === null ? Promise.resolve(null) : loadBill(id, signal)), [id]);
  const fetching = id !== null && fresh.data?.id !== id && !fresh.error;

  const bill = fresh.data && fresh.data.id === id ? fresh.data : listed;
  if (!bill) return <Sheet open={false} onClose={onClose} />;

  const row = toBillRow(bill, todayIso());
  const check = totalCheck(bill, canViewAll);
  const lateDays = row.overdue ? -(daysFromToday(bill.dueDate) ?? 0) : 0;
  const apartment = bill.apartment;
  const lines = bill.lines;

  const openPdf = async () => {
    setOpening(true);
    try {
      const bytes = await loadBillPdf(bill.id);
      await openPdfExternally(bytes, billPdfFileName(bill));
    } catch (error) {
      toast.error(error, 'Nu am putut deschide PDF-ul');
    } finally {
      setOpening(false);
    }
  };

  return (
    <Sheet
      open
      onClose={onClose}
      width={520}
      title="Listă de plată"
      subtitle={`Ap. ${apartment?.number ?? '—'} · ${bill.periodLabel}${fetching ? ' · se aduc detaliile…' : ''}`}
      footer={
        signedIn ? (
          <Button icon="document" loading={opening} onClick={() => void openPdf()}>
            Deschide PDF-ul
          </Button>
        ) : undefined
      }
    >
      <div className="bill-panel">
        <div className="bill-panel__head">
          <Badge tone={statusTone(row)}>{row.statusLabel}</Badge>
          {apartment?.building && <span>{apartment.building}</span>}
          {apartment?.staircase && <span>sc. {apartment.staircase}</span>}
        </div>
        <dl className="bill-panel__dates">
          <div>
            <dt>Emisă</dt>
            <dd>{formatDate(bill.issueDate)}</dd>
          </div>
          <div>
            <dt>Scadentă</dt>
            <dd>{formatDate(bill.dueDate)}</dd>
          </div>
        </dl>
        {lateDays > 0 && <p className="bill-panel__late">{overdueDaysText(lateDays)}</p>}
        {signedIn && apartment && <PaperlessBillNote number={apartment.number} apartmentId={apartment.id} bill={{ id: bill.id, periodLabel: bill.periodLabel }} />}

        <section aria-label="Cum se face totalul">
          <h3 className="bill-panel__title">Cum se face totalul</h3>
          <ol className="bill-panel__steps">
            <Step label="Cheltuielile lunii" amount={bill.totalAmount} />
            <Step sign="+" label="Fond de reparații" amount={bill.repairFund} title={FUND_HINTS.repair} />
            <Step sign="+" label="Fond de rulment" amount={bill.rollingFund} title={FUND_HINTS.rolling} />
            <Step
              sign="+"
              label="Restanță reportată"
              amount={bill.brought}
              {...(check.informativeArrears
                ? { hint: 'din luni anterioare · informativ, nu e inclusă în total' }
                : bill.brought > 0
                  ? { hint: 'rest neachitat din luna precedentă' }
                  : {})}
            />
            <Step sign="+" label="Penalizări" amount={bill.penalties} />
            <Step label="Total de plată" amount={bill.totalDue} strong />
            <Step sign="−" label="Încasat" amount={bill.totalPaid} />
            <Step label="Rest de plată" amount={row.rest} strong tone={hasRest(row.rest) ? 'danger' : 'ok'} />
          </ol>
        </section>

        {check.informativeArrears && (
          <InlineNote>
            Restanță reportată din luni anterioare: {lei(bill.brought)}. Se plătește pe listele acelor luni și nu este inclusă în totalul acestei
            liste.
          </InlineNote>
        )}
        {check.mismatch && (
          <p className="bill-panel__warning" role="alert">
            Atenție: totalul din baza de date diferă cu {lei(check.difference)} de suma rândurilor de mai sus.
          </p>
        )}
        {bill.superseded && (
          <InlineNote>
            Restul acestei liste ({lei(bill.amountToPay)}) este deja inclus în lista {bill.superseded.periodLabel}; se plătește acolo, nu de două ori.
          </InlineNote>
        )}
        {bill.credit > 0 && <InlineNote>Apartamentul are un avans disponibil de {lei(bill.credit)}.</InlineNote>}

        <section aria-label="Rânduri de cheltuieli">
          {lines === null ? (
            fetching ? null : <p className="bill-panel__empty">Lista nu are rânduri de cheltuieli detaliate.</p>
          ) : lines.length === 0 ? (
            <p className="bill-panel__empty">Lista nu are rânduri de cheltuieli detaliate.</p>
          ) : (
            <>
              <h3 className="bill-panel__title">{lines.length} {pluralRo(lines.length, 'rând', 'rânduri', 'de rânduri')}</h3>
              <ul className="bill-panel__lines">
                {lines.map((line) => (
                  <Line key={line.id} line={line} />
                ))}
              </ul>
            </>
          )}
        </section>
      </div>
    </Sheet>
  );
}
