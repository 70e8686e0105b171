import { useMemo, useState } from 'react';
import { useNavigate } from 'react-router-dom';
import { errorMessage } from '../../../core/errorMessage';
import { formatLei } from '../../../core/format';
import { useModuleAccess } from '../../../core/useModuleAccess';
import { useWorkPeriod } from '../../../core/useWorkPeriod';
import { WorkPeriod, type Period } from '../../../core/WorkPeriod';
import { Badge } from '../../../kit/Badge';
import { Button } from '../../../kit/Button';
import { ConfirmDialog } from '../../../kit/ConfirmDialog';
import { ErrorState } from '../../../kit/ErrorState';
import { InlineError } from '../../../kit/InlineError';
import { PeriodPicker, recentYears } from '../../../kit/PeriodPicker';
import { Menu } from '../../../kit/Menu';
import { Page } from '../../../kit/Page';
import { PageHeader } from '../../../kit/PageHeader';
import { Panel } from '../../../kit/Panel';
import { useResource } from '../../../kit/screen/useResource';
import { SkeletonForm } from '../../../kit/SkeletonForm';
import { StatCard } from '../../../kit/StatCard';
import { toast } from '../../../kit/toast';
import {
  deletePeriodBills,
  generateBills,
  loadAccountingPeriods,
  loadGenerationChecks,
  loadMonthData,
  loadMonthStaff,
  loadReadingsProgress,
  loadTotalCharged,
  type MonthData,
  type MonthStaff,
} from '../../../domain/bills/billCalls';
import { simulationItems } from '../../../domain/bills/billPreview';
import { apartmentWord, billWord, blockedLine, invoiceWord, isUndistributed, preGenerationChecks } from '../../../domain/bills/generationChecks';
import { monthText, type GenerationChecks, type PeriodStatus, type ReadingsProgress } from '../../../domain/bills/generationTypes';
import { staffCosts } from '../../../domain/bills/staffCosts';
import { toLei } from '../../../domain/distribution/distributionTypes';
import type { BulkPreset } from '../../../domain/conventions/BulkConventionSheet';
import { ChecksPanel } from './ChecksPanel';
import { ConventionSheet } from './ConventionSheet';
import { DeleteBillsDialog } from './DeleteBillsDialog';
import { InvoicesPanel } from './InvoicesPanel';
import { PreviewPanel } from './PreviewPanel';
import { PrintPanel } from './PrintPanel/PrintPanel';
import { StaffPanel } from './StaffPanel';
import { useBillPreview } from './useBillPreview';
import './generateBills.css';

interface Outcome {
  period: Period;
  count: number;
  warnings: string[];
  /** Bani, or null when the month's report could not be read. */
  totalCharged: number | null;
}

const samePeriod = (a: Period | undefined, b: Period) => a !== undefined && a.year === b.year && a.month === b.month;

export function GenerateBills() {
  const { canWrite } = useModuleAccess('liste-plata');
  const conventionAccess = useModuleAccess('consumuri');
  const canSetConventions = conventionAccess.canWrite && conventionAccess.can('billing.configure');
  const [conventionPreset, setConventionPreset] = useState<BulkPreset | null>(null);
  const navigate = useNavigate();
  const period = useWorkPeriod();
  const deps = [period.year, period.month];
  const month = useResource<MonthData>(({ signal }) => loadMonthData(period, signal), deps);
  // Each of these may fail on its own: the check that reads it then says it could not tell.
  const progress = useResource<ReadingsProgress>(({ signal }) => loadReadingsProgress(period, signal), deps);
  const serviceChecks = useResource<GenerationChecks>(({ signal }) => loadGenerationChecks(period, signal), deps);
  const periods = useResource<PeriodStatus[]>(({ signal }) => loadAccountingPeriods(period, signal), deps);
  const staff = useResource<MonthStaff>(({ signal }) => loadMonthStaff(period, signal), deps);
  const preview = useBillPreview();
  const [checksOverride, setChecksOverride] = useState<{ period: Period; checks: GenerationChecks } | null>(null);
  const [outcome, setOutcome] = useState<Outcome | null>(null);
  const [failure, setFailure] = useState<{ period: Period; message: string } | null>(null);
  const [busy, setBusy] = useState<'generate' | 'delete' | null>(null);
  const [confirmingRegeneration, setConfirmingRegeneration] = useState(false);
  const [deleting, setDeleting] = useState(false);
  const [printing, setPrinting] = useState(false);

  const data = month.data && samePeriod(month.data.period, period) ? month.data : undefined;
  // A quiet reload keeps the last answer, so the checks do not flicker while another write reloads them.
  const settled = (resource: { error: unknown; data: unknown }) => resource.error !== null || resource.data !== undefined;
  const optionalSettled = settled(progress) && settled(serviceChecks) && settled(periods);
  const effectiveChecks = checksOverride && samePeriod(checksOverride.period, period) ? checksOverride.checks : serviceChecks.error ? null : (serviceChecks.data ?? null);

  const checks = useMemo(
    () =>
      data && optionalSettled
        ? preGenerationChecks({
            period,
            expenses: data.expenses,
            progress: progress.error ? null : (progress.data ?? null),
            periods: periods.error ? null : (periods.data ?? null),
            serviceChecks: effectiveChecks,
            billCount: data.status.count,
          })
        : null,
    [data, optionalSettled, period, progress.error, progress.data, periods.error, periods.data, effectiveChecks],
  );
  const items = useMemo(() => (data ? simulationItems(data.expenses, data.columns, period) : []), [data, period]);
  const costs = useMemo(() => (staff.data && staff.data.employees.length > 0 ? staffCosts(staff.data.employees, staff.data.payroll) : null), [staff.data]);

  const monthLabel = monthText(period);
  const monthLower = monthText(period, true);
  const run = preview.run;
  const previewCurrent =
    (run.status === 'ready' && samePeriod(run.preview.period, period)) || ((run.status === 'running' || run.status === 'failed') && samePeriod(run.period, period));
  const ready = run.status === 'ready' && previewCurrent ? run.preview : null;
  const billCount = data?.status.count ?? 0;
  const blocked = checks ? blockedLine(checks) : null;
  const shownOutcome = outcome && samePeriod(outcome.period, period) ? outcome : null;
  const shownFailure = failure && samePeriod(failure.period, period) ? failure.message : null;

  const changePeriod = (next: Period) => {
    preview.reset();
    WorkPeriod.set(next);
  };
  const startPreview = () => {
    if (data) preview.start(period, items, data.apartments);
  };
  const reloadMonth = () => {
    month.restart();
    progress.restart();
    serviceChecks.restart();
    periods.restart();
    staff.restart();
  };

  const generate = async () => {
    if (!data) return;
    const target = data.period;
    const existing = data.status.count;
    setConfirmingRegeneration(false);
    setBusy('generate');
    setFailure(null);
    setOutcome(null);
    try {
      if (existing > 0) {
        // Asked again right before deleting, so a month that became blocked keeps its bills.
        const fresh = await loadGenerationChecks(target).catch(() => null);
        if (fresh && !fresh.ok) {
          setChecksOverride({ period: target, checks: fresh });
          throw new Error(`Generarea este blocată: ${fresh.blockers.map((blocker) => blocker.message).join(' ')}`);
        }
      }
      const answer = await month.write(() => generateBills(target, existing > 0));
      month.update((current) => ({ ...current, status: { count: answer.count, status: 'completed' } }));
      toast.ok(`${answer.count} ${billWord(answer.count)} generate`, `Pentru ${monthText(target)}.`);
      const totalCharged = await loadTotalCharged(target);
      setOutcome({ period: target, count: answer.count, warnings: answer.warnings, totalCharged });
      serviceChecks.reload();
    } catch (error) {
      setFailure({ period: target, message: errorMessage(error) });
      month.reload();
    } finally {
      setBusy(null);
    }
  };

  const removeBills = async () => {
    if (!data) return;
    const target = data.period;
    setBusy('delete');
    setFailure(null);
    try {
      const count = await month.write(() => deletePeriodBills(target));
      toast.ok(`${count} ${billWord(count)} șterse`, 'Plățile încasate s-au păstrat și se reaplică la regenerare.');
      setDeleting(false);
      setOutcome(null);
      reloadMonth();
    } catch (error) {
      toast.error(error, 'Nu am putut șterge listele');
    } finally {
      setBusy(null);
    }
  };

  const loading = data === undefined && month.error === null;
  const undistributed = data ? data.expenses.filter(isUndistributed) : [];
  const remaining = undistributed.reduce((sum, expense) => sum + expense.remaining, 0);
  const activeUnits = data ? data.apartments.filter((unit) => unit.is_active !== false && unit.is_exempt !== true).length : 0;
  const readings = progress.error ? null : (progress.data ?? null);
  const canGenerate = canWrite && !!data && !month.loading && ready !== null && blocked === null && busy === null;

  return (
    <Page>
      <PageHeader
        title="Liste de plată"
        subtitle="Alege luna, verifică ce intră în calcul, previzualizează pe apartamente, apoi generează."
        actions={
          <>
            {data && <Badge tone={billCount > 0 ? 'ok' : 'neutral'}>{billCount > 0 ? `${billCount} ${billWord(billCount)} generate` : 'Nicio listă generată'}</Badge>}
            <PeriodPicker size="sm" period={period} years={recentYears(period.year, { back: 4 })} onChange={changePeriod} />
            <Button variant="ghost" icon="refresh" onClick={reloadMonth}>
              Reîncarcă
            </Button>
            <Button icon="document" onClick={() => setPrinting(true)}>
              Tipărire și PDF
            </Button>
          </>
        }
      />
      {month.error ? (
        <ErrorState title="Nu am putut încărca luna" error={month.error} onRetry={reloadMonth} />
      ) : (
        <>
          <div className="generate-bills-figures">
            <StatCard label="Facturi furnizor" loading={loading} value={data?.expenses.length ?? 0} />
            <StatCard
              label="Nerepartizat"
              loading={loading}
              tone={undistributed.length > 0 ? 'warn' : 'neutral'}
              value={formatLei(toLei(remaining))}
              hint={undistributed.length > 0 ? `pe ${undistributed.length} ${invoiceWord(undistributed.length)}` : 'toate facturile sunt repartizate'}
            />
            <StatCard label="Apartamente" loading={loading} value={activeUnits} hint={`${data?.apartments.length ?? 0} în asociație`} />
            <StatCard
              label="Indexuri trimise"
              loading={loading || !settled(progress)}
              value={readings ? `${readings.submitted}/${readings.total_with_meters}` : '—'}
              hint={readings ? 'apartamente cu contor' : 'nu am putut verifica'}
            />
          </div>

          <Panel title="Generare" subtitle={`Listele de plată pentru ${monthLower}.`}>
            <div className="generate-bills-actions">
              <div className="generate-bills-actions__text">
                {blocked ? (
                  <p className="generate-bills-actions__blocked">{blocked}</p>
                ) : ready ? (
                  <p>
                    {ready.rows.length} {apartmentWord(ready.rows.length)} · total estimat {formatLei(toLei(ready.totals.total))} pentru {monthLabel}
                  </p>
                ) : (
                  <p className="generate-bills-actions__hint">Previzualizează întâi: generarea rămâne blocată până vezi cifrele pe apartamente.</p>
                )}
              </div>
              <div className="generate-bills-actions__buttons">
                <Button
                  variant="primary"
                  icon="check"
                  loading={busy === 'generate'}
                  disabled={!canGenerate}
                  onClick={() => (billCount > 0 ? setConfirmingRegeneration(true) : void generate())}
                >
                  {billCount > 0 ? 'Regenerează listele' : 'Generează listele'}
                </Button>
                <Menu
                  label="Mai multe"
                  align="end"
                  width={240}
                  trigger={
                    <Button variant="ghost" icon="more" aria-label="Mai multe">
                      Mai multe
                    </Button>
                  }
                  items={[
                    billCount > 0
                      ? { label: 'Șterge listele lunii…', icon: 'trash', danger: true, disabled: !canWrite || busy !== null, onSelect: () => setDeleting(true) }
                      : { label: 'Nu există liste de șters', disabled: true },
                  ]}
                />
              </div>
            </div>
            {shownFailure && <InlineError>{shownFailure}</InlineError>}
            {shownOutcome && (
              <div className="generate-bills-result" role="status">
                <h3 className="generate-bills-subheading">Listele de plată au fost generate</h3>
                <p>
                  {shownOutcome.count} {billWord(shownOutcome.count)} pentru {monthLower}.
                </p>
                <p className="generate-bills-result__total">
                  Total facturat {shownOutcome.totalCharged === null ? '—' : formatLei(toLei(shownOutcome.totalCharged))}
                </p>
                {shownOutcome.warnings.length > 0 && (
                  <ul className="generate-bills-result__warnings">
                    {shownOutcome.warnings.map((warning, index) => (
                      <li key={index}>{warning}</li>
                    ))}
                  </ul>
                )}
              </div>
            )}
          </Panel>

          <div className="generate-bills-columns">
            {checks ? (
              <ChecksPanel
                checks={checks}
                onReadings={() => navigate('/admin/bulk-readings')}
                onConvention={
                  canSetConventions
                    ? (action) =>
                        setConventionPreset({
                          apartmentIds: action.apartmentIds,
                          utilityTypeId: action.utilityTypeId ?? undefined,
                          fromMonth: `${period.year}-${String(period.month).padStart(2, '0')}`,
                        })
                    : undefined
                }
              />
            ) : (
              <Panel title="Înainte de generare" subtitle="Ce verifică un administrator înainte să apese butonul.">
                <SkeletonForm rows={6} />
              </Panel>
            )}
            <InvoicesPanel expenses={data?.expenses ?? []} columnList={data?.columns ?? []} monthLower={monthLower} />
          </div>

          {data && <PreviewPanel run={run} itemCount={items.length} current={previewCurrent} onStart={startPreview} />}
          {costs && <StaffPanel costs={costs} />}
        </>
      )}
      {confirmingRegeneration && (
        <ConfirmDialog
          open
          tone="warn"
          title="Regenerezi listele de plată?"
          message={`Pentru ${monthLower} există deja ${billCount} ${billWord(billCount)}. Le ștergem și le construim din nou, cu facturile și indexurile de acum. Plățile deja încasate pe ele se păstrează și se reaplică automat.`}
          confirmLabel="Șterge și regenerează"
          onConfirm={() => void generate()}
          onClose={() => setConfirmingRegeneration(false)}
        />
      )}
      {deleting && (
        <DeleteBillsDialog count={billCount} monthLower={monthLower} busy={busy === 'delete'} onConfirm={() => void removeBills()} onClose={() => setDeleting(false)} />
      )}
      {printing && <PrintPanel period={period} onClose={() => setPrinting(false)} />}
      {conventionPreset && (
        <ConventionSheet
          preset={conventionPreset}
          onClose={() => setConventionPreset(null)}
          onCreated={() => {
            // The checks the last generation attempt answered are stale once a convention exists.
            setChecksOverride(null);
            serviceChecks.reload();
          }}
        />
      )}
    </Page>
  );
}
