import type { ReactNode } from 'react';
import { Badge } from '../../../kit/Badge';
import { Button } from '../../../kit/Button';
import { ErrorState } from '../../../kit/ErrorState';
import { Sheet } from '../../../kit/Sheet';
import { SkeletonForm } from '../../../kit/SkeletonForm';
import { useResource } from '../../../kit/screen/useResource';
import { formatDate, formatDateLong, monthName, periodLabel } from '../../../core/dates';
import { formatLei } from '../../../core/format';
import { pluralRo } from '../../../core/plural';
import { getInvoice } from '../../../domain/invoices/invoiceCalls';
import { toInvoiceRow, WORKFLOW_LABELS } from '../../../domain/invoices/invoiceRows';
import { lei, type ProviderInvoice } from '../../../domain/invoices/invoiceTypes';

export type InvoiceDrawerProps = {
  invoiceId: number | null;
  /** The row as the list has it, shown until the fresh copy arrives. */
  initial: ProviderInvoice | null;
  canWrite: boolean;
  onClose: () => void;
  onEdit: (invoice: ProviderInvoice) => void;
  onCancelInvoice: (invoice: ProviderInvoice) => void;
  onDelete: (invoice: ProviderInvoice) => void;
  /** The fresh copy, so that the list's row follows it. */
  onLoaded: (invoice: ProviderInvoice) => void;
};

const days = (n: number) => `${n} ${pluralRo(n, 'zi', 'zile', 'de zile')}`;

function Facts({ title, children }: { title: string; children: ReactNode }) {
  return (
    <section className="invoice-drawer__section">
      <h3>{title}</h3>
      <dl>{children}</dl>
    </section>
  );
}

function Fact({ label, children }: { label: string; children: ReactNode }) {
  return (
    <div className="invoice-drawer__fact">
      <dt>{label}</dt>
      <dd>{children}</dd>
    </div>
  );
}

export function InvoiceDrawer(props: InvoiceDrawerProps) {
  const { invoiceId } = props;
  const fresh = useResource<ProviderInvoice | null>(
    async ({ signal }) => {
      if (invoiceId === null) return null;
      const invoice = await getInvoice(invoiceId, signal);
      props.onLoaded(invoice);
      return invoice;
    },
    [invoiceId],
  );
  // A quiet reload keeps the previous invoice's copy until the next one arrives.
  const invoice = fresh.data && fresh.data.id === invoiceId ? fresh.data : props.initial;
  const row = invoice ? toInvoiceRow(invoice) : null;

  let body: ReactNode;
  if (fresh.error && !invoice) body = <ErrorState title="Nu am putut încărca factura" error={fresh.error} onRetry={fresh.restart} />;
  else if (!invoice || !row) body = <SkeletonForm />;
  else {
    const workflow = WORKFLOW_LABELS[invoice.status];
    body = (
      <div className="invoice-drawer">
        <div className="invoice-drawer__badges">
          <Badge tone={row.tone}>{row.label}</Badge>
          {workflow && <Badge>{workflow}</Badge>}
          {invoice.isOnHold && invoice.holdUntil && <Badge tone="warn">Reținută până la {formatDate(invoice.holdUntil)}</Badge>}
          {invoice.isHeld && <Badge tone="warn">Reținută (nu se distribuie)</Badge>}
        </div>
        {row.overdue && row.dueInDays !== null && (
          <p className="invoice-drawer__alert">
            Scadentă de {days(-row.dueInDays)}. Au rămas de plată {formatLei(lei(row.restBani))}.
          </p>
        )}
        <Facts title="Sume">
          <Fact label="Total facturat">{formatLei(lei(invoice.totalBani))}</Fact>
          <Fact label="Plătit">{formatLei(lei(invoice.paidBani))}</Fact>
          <Fact label="Rest de plată">{formatLei(lei(row.restBani))}</Fact>
        </Facts>
        <Facts title="Factura">
          <Fact label="Categorie">{invoice.categoryName || '—'}</Fact>
          <Fact label="Perioadă">{invoice.year && invoice.month ? periodLabel(invoice.year, invoice.month) : '—'}</Fact>
          <Fact label="Data emiterii">{formatDateLong(invoice.issueDate)}</Fact>
          <Fact label="Scadență">{formatDateLong(invoice.dueDate)}</Fact>
          {invoice.currency !== 'RON' && <Fact label="Monedă">{invoice.currency}</Fact>}
          <Fact label="Scări">{invoice.staircaseNames.length > 0 ? invoice.staircaseNames.join(', ') : 'Toată asociația'}</Fact>
          <Fact label="Unități luate în calcul">{invoice.eligibleUnits ?? 'toate'}</Fact>
        </Facts>
        <Facts title="Repartizare">
          {invoice.fullyDistributed ? (
            <Fact label="Stare">Repartizată integral</Fact>
          ) : (
            <>
              <Fact label="Repartizat">{formatLei(lei(invoice.distributedBani))}</Fact>
              <Fact label="Rămas de repartizat">{formatLei(lei(invoice.remainingBani))}</Fact>
            </>
          )}
          {invoice.distributionMonths > 1 && (
            <>
              <Fact label="Eșalonare">
                Eșalonată pe {invoice.distributionMonths} {pluralRo(invoice.distributionMonths, 'lună', 'luni', 'de luni')}
              </Fact>
              <Fact label="Pe lună">{formatLei(lei(invoice.monthlyBani))}</Fact>
              {invoice.startYear && invoice.startMonth && (
                <Fact label="Începând cu">
                  {monthName(invoice.startMonth)} {invoice.startYear}
                </Fact>
              )}
            </>
          )}
        </Facts>
        {invoice.notes && (
          <section className="invoice-drawer__section">
            <h3>Observații</h3>
            <p className="invoice-drawer__notes">{invoice.notes}</p>
          </section>
        )}
      </div>
    );
  }

  return (
    <Sheet
      open={invoiceId !== null}
      onClose={props.onClose}
      width={480}
      title={invoice?.providerName || 'Factură'}
      subtitle={invoice?.number}
      footer={
        invoice && props.canWrite ? (
          <>
            <Button variant="ghost" icon="trash" onClick={() => props.onDelete(invoice)}>
              Șterge
            </Button>
            {row?.state !== 'cancelled' && (
              <Button variant="ghost" onClick={() => props.onCancelInvoice(invoice)}>
                Anulează factura
              </Button>
            )}
            <Button variant="primary" icon="edit" onClick={() => props.onEdit(invoice)}>
              Editează
            </Button>
          </>
        ) : undefined
      }
    >
      {body}
    </Sheet>
  );
}
