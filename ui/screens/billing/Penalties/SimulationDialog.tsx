import { useEffect, useRef, useState } from 'react';
import { Button } from '../../../kit/Button';
import { DialogActions } from '../../../kit/DialogActions';
import { Checkbox } from '../../../kit/Checkbox';
import { Dialog } from '../../../kit/Dialog';
import { ErrorState } from '../../../kit/ErrorState';
import { toast } from '../../../kit/toast';
import { formatLei, formatMoney } from '../../../core/format';
import { applyCalculation, simulationPage, startSimulation } from '../../../domain/penalties/penaltyCalls';
import { penaltiesChange, signed, type Simulation } from '../../../domain/penalties/penaltySimulation';

export type SimulationDialogProps = {
  open: boolean;
  onClose: () => void;
  /** After a calculation the service accepted. */
  onApplied: () => void;
};

type Load = { status: 'loading' } | { status: 'failed'; error: unknown } | { status: 'ready'; simulation: Simulation; paging: boolean };

function withSign(value: number): string {
  return signed(value, formatMoney);
}

export function SimulationDialog({ open, onClose, onApplied }: SimulationDialogProps) {
  const [load, setLoad] = useState<Load>({ status: 'loading' });
  const [confirmed, setConfirmed] = useState(false);
  const [applying, setApplying] = useState(false);
  const [attempt, setAttempt] = useState(0);
  const pageRequest = useRef<AbortController | null>(null);

  useEffect(() => {
    if (!open) return;
    let live = true;
    startSimulation().then(
      (simulation) => live && setLoad({ status: 'ready', simulation, paging: false }),
      (error: unknown) => live && setLoad({ status: 'failed', error }),
    );
    return () => {
      live = false;
      pageRequest.current?.abort();
    };
  }, [open, attempt]);

  const turnPage = (page: number) => {
    if (load.status !== 'ready') return;
    pageRequest.current?.abort();
    const controller = new AbortController();
    pageRequest.current = controller;
    const token = load.simulation.token;
    setLoad({ ...load, paging: true });
    simulationPage(token, page, controller.signal).then(
      (simulation) => !controller.signal.aborted && setLoad({ status: 'ready', simulation: { ...simulation, token: simulation.token || token }, paging: false }),
      (error: unknown) => {
        if (controller.signal.aborted) return;
        toast.error(error, 'Nu am putut face simularea');
        setLoad((current) => (current.status === 'ready' ? { ...current, paging: false } : current));
      },
    );
  };

  const apply = async () => {
    if (load.status !== 'ready') return;
    setApplying(true);
    try {
      const result = await applyCalculation(load.simulation.token, load.simulation.totals.anomaly && confirmed);
      const delta = result.debtDelta === null ? '' : ` · datoria s-a modificat cu ${formatMoney(result.debtDelta)} lei`;
      toast.ok(result.message ?? 'Penalizările au fost calculate.', `${result.billsProcessed} facturi procesate${delta}`);
      onApplied();
    } catch (error) {
      toast.error(error, 'Serverul a refuzat calcularea');
    } finally {
      setApplying(false);
    }
  };

  const ready = load.status === 'ready' ? load.simulation : null;
  const totals = ready?.totals;
  const blocked = !ready || (totals?.anomaly === true && !confirmed);

  return (
    <Dialog
      open={open}
      onClose={applying ? undefined : onClose}
      width={760}
      title="Simulare: ce ar face calcularea penalizărilor"
      description="Nimic nu s-a salvat. Vezi efectul asupra datoriei fiecărui apartament și confirmă doar dacă e corect."
      footer={
        <DialogActions onCancel={onClose} busy={applying} cancelLabel="Renunță (nu salva nimic)" confirmLabel="Confirmă și aplică" confirmDisabled={blocked} onConfirm={() => void apply()} />
      }
    >
      {load.status === 'loading' && <p className="penalties-note">Se face simularea…</p>}
      {load.status === 'failed' && (
        <ErrorState compact title="Nu am putut face simularea" error={load.error} retryLabel="Încearcă din nou" onRetry={() => {
            setLoad({ status: 'loading' });
            setAttempt(attempt + 1);
          }} />
      )}
      {ready && totals && (
        <div className="penalties-simulation">
          <div className="penalties-simulation__figures">
            <div className="penalties-simulation__figure">
              <span>Apartamente afectate</span>
              <strong>{totals.apartments}</strong>
              <small>{totals.bills} facturi modificate</small>
            </div>
            <div className="penalties-simulation__figure">
              <span>Penalizări după calcul</span>
              <strong>{formatLei(totals.penaltiesAfter)}</strong>
              <small>înainte {formatMoney(totals.penaltiesBefore)} lei</small>
            </div>
            <div className={`penalties-simulation__figure${totals.debtDelta > 0 ? ' is-warn' : ''}`}>
              <span>Datoria după calcul</span>
              <strong>{formatLei(totals.debtAfter)}</strong>
              <small>variație {withSign(totals.debtDelta)} lei</small>
            </div>
          </div>
          {totals.anomaly && (
            <div className="penalties-simulation__anomaly" role="alert">
              <p>
                Atenție: datoria totală variază cu {formatMoney(totals.debtDelta)} lei, dar penalizările variază doar cu {formatMoney(penaltiesChange(totals))} lei.
                Diferența de {formatMoney(totals.unexplained)} lei ({totals.anomalyApartments} apartamente) nu vine din penalizări: calcularea rescrie și alte sume din
                lanțul de liste.
              </p>
              <Checkbox checked={confirmed} label="Am verificat lanțul de liste și vreau să aplic totuși calcularea." onChange={setConfirmed} />
            </div>
          )}
          <div className="penalties-simulation__scroll">
            <table className="penalties-simulation__table" aria-label="Efectul pe apartamente">
              <thead>
                <tr>
                  <th>Apartament</th>
                  <th className="is-number">Penalizări înainte</th>
                  <th className="is-number">după</th>
                  <th className="is-number">Datorie înainte</th>
                  <th className="is-number">după</th>
                  <th className="is-number">Variație</th>
                </tr>
              </thead>
              <tbody>
                {ready.rows.map((row, i) => (
                  <tr key={`${row.apartment}-${i}`}>
                    <td>{row.apartment}</td>
                    <td className="is-number">{formatMoney(row.penaltiesBefore)}</td>
                    <td className="is-number">{formatMoney(row.penaltiesAfter)}</td>
                    <td className="is-number">{formatMoney(row.debtBefore)}</td>
                    <td className="is-number">{formatMoney(row.debtAfter)}</td>
                    <td className={`is-number${row.debtDelta > 0 ? ' is-warn' : ''}`}>{withSign(row.debtDelta)}</td>
                  </tr>
                ))}
              </tbody>
            </table>
          </div>
          <div className="penalties-pager">
            <Button size="sm" variant="ghost" disabled={ready.page <= 1 || load.status === 'ready' && load.paging} onClick={() => turnPage(ready.page - 1)}>
              Anterioară
            </Button>
            <span>
              Pagina {ready.page} din {ready.lastPage} · {ready.total} apartamente
            </span>
            <Button
              size="sm"
              variant="ghost"
              disabled={ready.page >= ready.lastPage || (load.status === 'ready' && load.paging)}
              onClick={() => turnPage(ready.page + 1)}
            >
              Următoarea
            </Button>
          </div>
        </div>
      )}
      <p className="penalties-note">
        Cota, plafonul și regula de calcul sunt cele existente ale asociației; de verificat cu un jurist (Legea 196/2018), inclusiv dacă penalitatea se poate
        calcula peste penalități.
      </p>
    </Dialog>
  );
}
