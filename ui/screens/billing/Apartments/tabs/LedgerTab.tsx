import { useState } from 'react';
import { Button } from '../../../../kit/Button';
import { EmptyState } from '../../../../kit/EmptyState';
import { ErrorState } from '../../../../kit/ErrorState';
import { useResource } from '../../../../kit/screen/useResource';
import { formatDate } from '../../../../core/dates';
import { errorMessage } from '../../../../core/errorMessage';
import { formatLei, formatMoney } from '../../../../core/format';
import { balanceState } from '../../../../domain/apartments/unitRows';
import {
  LEDGER_STEP,
  loadLedger,
  moreEntriesLabel,
  shownAmount,
  showsOpening,
  visibleEntries,
  type Ledger,
} from '../../../../domain/apartmentAccount/apartmentAccount';
import './accountTabs.css';

export type LedgerTabProps = {
  unitId: number;
};

const BALANCE_CLASS = { debt: 'is-danger', credit: 'is-ok', settled: '' } as const;

function Sheet({ ledger }: { ledger: Ledger }) {
  const [shown, setShown] = useState(LEDGER_STEP);
  const more = moreEntriesLabel(ledger.entries.length, shown);
  const closingState = balanceState(ledger.closing);
  return (
    <div className="account-tab">
      <div className="account-tab__figures">
        <div className={`account-tab__figure${closingState === 'debt' ? ' account-tab__figure--danger' : closingState === 'credit' ? ' account-tab__figure--ok' : ''}`}>
          <span className="account-tab__figure-label">Sold final</span>
          <strong className="account-tab__figure-value">{formatLei(ledger.closing)}</strong>
        </div>
        {showsOpening(ledger.opening) && (
          <div className="account-tab__figure">
            <span className="account-tab__figure-label">Sold inițial</span>
            <strong className="account-tab__figure-value">{formatLei(ledger.opening)}</strong>
          </div>
        )}
      </div>
      <div className="account-tab__legend">
        <span>Sold pozitiv = restanță</span>
        <span>negativ = credit</span>
      </div>
      {ledger.entries.length === 0 ? (
        <EmptyState
          compact
          icon="document"
          title="Fișa de cont e goală"
          description="Apartamentul nu are nicio factură, chitanță sau corecție de sold înregistrată."
        />
      ) : (
        <>
          <div className="account-tab__scroll">
            <table className="account-tab__table" aria-label="Fișa de cont">
              <thead>
                <tr>
                  <th>Data</th>
                  <th>Descriere</th>
                  <th className="is-number">Debit</th>
                  <th className="is-number">Credit</th>
                  <th className="is-number">Sold</th>
                </tr>
              </thead>
              <tbody>
                {visibleEntries(ledger.entries, shown).map((entry, i) => (
                  <tr key={i}>
                    <td>{formatDate(entry.date)}</td>
                    <td>{entry.description}</td>
                    <td className="is-number">{shownAmount(entry.debit) ? formatMoney(entry.debit) : ''}</td>
                    <td className="is-number">{shownAmount(entry.credit) ? formatMoney(entry.credit) : ''}</td>
                    <td className={`is-number ${BALANCE_CLASS[balanceState(entry.balance)]}`}>{formatMoney(entry.balance)}</td>
                  </tr>
                ))}
              </tbody>
            </table>
          </div>
          {more && (
            <Button size="sm" variant="ghost" className="account-tab__more" onClick={() => setShown(shown + LEDGER_STEP)}>
              {more}
            </Button>
          )}
        </>
      )}
      <p className="account-tab__note">
        Fișa cuprinde întreținerea lunară, penalizările, chitanțele și corecțiile de sold. Fondul de rulment și cel de reparații se urmăresc separat, deci
        soldul de aici poate să difere de cel din listă.
      </p>
    </div>
  );
}

/** Every bill, penalty, receipt and correction of the unit with the running balance, newest first. */
export function LedgerTab({ unitId }: LedgerTabProps) {
  const resource = useResource<Ledger>(({ signal }) => loadLedger(unitId, signal), [unitId]);
  if (resource.error)
    return (
      <ErrorState
        compact
        title="Nu am putut încărca fișa de cont"
        description={errorMessage(resource.error)}
        retryLabel="Încearcă din nou"
        onRetry={resource.restart}
      />
    );
  if (!resource.data) return <p className="account-tab__note">Se încarcă fișa de cont…</p>;
  // A fresh sheet per unit starts again at the newest 40.
  return <Sheet key={unitId} ledger={resource.data} />;
}
