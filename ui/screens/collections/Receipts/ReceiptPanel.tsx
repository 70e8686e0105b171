import { useEffect, useState } from 'react';
import { Button } from '../../../kit/Button';
import { Dialog } from '../../../kit/Dialog';
import { Field } from '../../../kit/Field';
import { Input } from '../../../kit/Input';
import { Sheet } from '../../../kit/Sheet';
import { StatusPill } from '../../../kit/StatusPill';
import { toast } from '../../../kit/toast';
import { formatDate } from '../../../core/dates';
import { errorMessage } from '../../../core/errorMessage';
import { formatLei } from '../../../core/format';
import { PermissionStore } from '../../../core/PermissionStore';
import { apartmentLabel } from '../../../domain/apartments/apartmentLabel';
import { useModuleAccess } from '../../../core/useModuleAccess';
import { cancelReceipt, getReceipt, methodLabel, statusLabel, type Receipt, type ReceiptDetail } from '../../../domain/receipts/receiptCalls';
import { categoryLabel, isFundCategory } from '../../../domain/receipts/receiptRules';
import { openPdf, savePdf } from './CollectDialog';

const CANCELLING_ROLES: ReadonlySet<string> = new Set(['admin', 'president', 'administrator']);

interface Props {
  receipt: Receipt | null;
  onClose: () => void;
  onCancelled: () => void;
}

export function ReceiptPanel({ receipt, onClose, onCancelled }: Props) {
  const { canWrite } = useModuleAccess('chitante');
  const [detail, setDetail] = useState<ReceiptDetail | null>(null);
  const [asking, setAsking] = useState(false);
  const [reason, setReason] = useState('');
  const [busy, setBusy] = useState(false);
  const [failure, setFailure] = useState<string | null>(null);
  const id = receipt?.id ?? null;

  useEffect(() => {
    if (id === null) return;
    const controller = new AbortController();
    getReceipt(id, controller.signal).then(setDetail, () => undefined);
    return () => controller.abort();
  }, [id]);

  if (receipt === null) return null;
  const shown: Receipt & Partial<ReceiptDetail> = detail ?? receipt;
  const cancelled = shown.status === 'cancelled';
  // The role is the one the service answered for this association, not a list kept here.
  const mayCancel = canWrite && (PermissionStore.isPlatformAdmin || CANCELLING_ROLES.has(PermissionStore.role ?? ''));

  const cancel = async () => {
    setBusy(true);
    setFailure(null);
    try {
      await cancelReceipt(receipt.id, reason);
      toast(`Chitanța ${receipt.number} a fost anulată`, 'Plata și încasarea au fost inversate.');
      setAsking(false);
      setDetail(await getReceipt(receipt.id).catch(() => null));
      onCancelled();
    } catch (error) {
      setFailure(errorMessage(error, 'Chitanța nu a putut fi anulată.'));
    } finally {
      setBusy(false);
    }
  };

  return (
    <Sheet
      open
      onClose={onClose}
      title={`Chitanța ${shown.number}`}
      footer={
        <>
          <Button size="sm" icon="download" onClick={() => void savePdf(shown)}>
            Descarcă PDF
          </Button>
          <Button size="sm" onClick={() => void openPdf(shown)}>
            Deschide
          </Button>
          {!cancelled && mayCancel && detail !== null && (
            <Button size="sm" variant="danger" onClick={() => setAsking(true)}>
              Anulează chitanța
            </Button>
          )}
        </>
      }
    >
      <div className="receipt-panel">
        {detail === null && <p className="collect__note">Se verifică starea chitanței…</p>}
        <p className="receipt-panel__amount">
          <span className="collect__dim">Suma încasată</span> {formatLei(shown.amount / 100)}
        </p>
        {shown.amountInWords && <p className="receipt-panel__words">adică {shown.amountInWords}</p>}
        <div>
          <StatusPill tone={shown.status === 'issued' ? 'ok' : cancelled ? 'danger' : 'neutral'}>{statusLabel(shown.status)}</StatusPill>
        </div>
        {cancelled && shown.cancelledAt && (
          <p className="receipt-panel__cancelled">
            Anulată la {formatDate(shown.cancelledAt.slice(0, 10))}
            {shown.cancelledReason ? ` · ${shown.cancelledReason}` : ''}
          </p>
        )}
        <dl className="receipt-panel__facts">
          <dt>Plătitor</dt>
          <dd>{shown.payer || '—'}</dd>
          <dt>Apartament</dt>
          <dd>{shown.apartmentNumber === '' ? '—' : apartmentLabel(shown.apartmentNumber, shown.staircase)}</dd>
          <dt>Metodă de plată</dt>
          <dd>{methodLabel(shown.method)}</dd>
          <dt>Data</dt>
          <dd>{formatDate(shown.date)}</dd>
          <dt>Explicație</dt>
          <dd>{shown.description || '—'}</dd>
          {shown.type !== undefined && isFundCategory(shown.type) && (
            <>
              <dt>Fel chitanță</dt>
              <dd>{categoryLabel(shown.type)} (chitanță separată)</dd>
            </>
          )}
        </dl>
      </div>
      <Dialog
        open={asking}
        alert
        tone="danger"
        onClose={() => {
          if (!busy) setAsking(false);
        }}
        title="Anulezi chitanța?"
        onSubmit={() => void cancel()}
        footer={
          <>
            <Button onClick={() => setAsking(false)} disabled={busy}>
              Renunță
            </Button>
            <Button type="submit" variant="danger" loading={busy}>
              Anulează chitanța
            </Button>
          </>
        }
      >
        <p className="collect__note">
          Chitanța {shown.number} rămâne în registru, marcată „Anulată”. Nu se poate șterge, fiindcă e document numerotat.
        </p>
        <p className="collect__note">
          Anularea inversează plata din listele de plată (restanța revine), contribuția la fonduri și intrarea din registrul de casă. Nu poate fi refăcută: dacă a fost o
          greșeală, emiți o chitanță nouă.
        </p>
        <Field label="Motiv (opțional)" hint="Se păstrează în detaliile chitanței.">
          <Input maxLength={500} value={reason} onChange={(event) => setReason(event.target.value)} />
        </Field>
        {failure !== null && (
          <p className="collect__error" role="alert">
            {failure}
          </p>
        )}
      </Dialog>
    </Sheet>
  );
}
