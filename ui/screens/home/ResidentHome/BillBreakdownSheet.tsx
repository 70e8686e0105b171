import { ErrorState } from '../../../kit/ErrorState';
import { useResource } from '../../../kit/screen/useResource';
import { Sheet } from '../../../kit/Sheet';
import { SkeletonForm } from '../../../kit/SkeletonForm';
import { formatMoney } from '../../../core/format';
import { breakdownBlocks, type BillBreakdown, type BreakdownLine, type HomeBill } from '../../../domain/residentHome/residentHome';
import { loadBillBreakdown } from '../../../domain/residentHome/residentHomeCalls';

const lei = (bani: number) => `${formatMoney(bani / 100)} lei`;

function Lines({ title, lines }: { title: string; lines: BreakdownLine[] }) {
  return (
    <section className="bill-breakdown__block" aria-label={title}>
      <h3 className="bill-breakdown__title">{title}</h3>
      <ul className="bill-breakdown__lines">
        {lines.map((line) => (
          <li key={line.key} className="bill-breakdown__line">
            <span className="bill-breakdown__name">{line.name}</span>
            <span className="bill-breakdown__amount">{lei(line.amount)}</span>
          </li>
        ))}
      </ul>
    </section>
  );
}

function Breakdown({ breakdown }: { breakdown: BillBreakdown }) {
  const blocks = breakdownBlocks(breakdown);
  return (
    <div className="bill-breakdown">
      <p className={blocks.settled ? 'bill-breakdown__due bill-breakdown__due--settled' : 'bill-breakdown__due'}>
        <span className="bill-breakdown__due-amount">{formatMoney(blocks.amount / 100)}</span> lei de plată
      </p>
      {blocks.past && <Lines title="Din lunile trecute" lines={blocks.past} />}
      {blocks.month && <Lines title="Luna asta" lines={blocks.month} />}
      {blocks.paid !== null && (
        <p className="bill-breakdown__line bill-breakdown__paid">
          <span className="bill-breakdown__name">Deja plătit</span>
          <span className="bill-breakdown__amount">{lei(blocks.paid)}</span>
        </p>
      )}
    </div>
  );
}

function OpenBreakdown({ id, onClose }: { id: number; onClose: () => void }) {
  const detail = useResource<BillBreakdown>(({ signal }) => loadBillBreakdown(id, signal), [id]);
  let body;
  if (detail.error) body = <ErrorState compact title="Nu am putut deschide lista" error={detail.error} onRetry={detail.restart} />;
  else if (detail.data === undefined) body = <SkeletonForm />;
  else body = <Breakdown breakdown={detail.data} />;
  return (
    <Sheet open onClose={onClose} title={detail.data?.periodLabel ?? 'Lista de plată'} subtitle="Din ce este făcută suma">
      {body}
    </Sheet>
  );
}

/** One sheet per bill, so a reopened sheet never shows the previous bill's detail while the next one loads. */
export function BillBreakdownSheet({ bill, onClose }: { bill: HomeBill | null; onClose: () => void }) {
  if (bill?.id == null) return null;
  return <OpenBreakdown key={bill.id} id={bill.id} onClose={onClose} />;
}
