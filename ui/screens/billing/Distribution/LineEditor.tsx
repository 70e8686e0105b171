import { useEffect, useMemo, useRef, useState } from 'react';
import { formErrorsFromService } from '../../../core/formErrorsFromService';
import { formatMoney } from '../../../core/format';
import { countLabel } from '../../../core/plural';
import type { Period } from '../../../core/WorkPeriod';
import { Button } from '../../../kit/Button';
import { ErrorState } from '../../../kit/ErrorState';
import { Field } from '../../../kit/Field';
import { Input } from '../../../kit/Input';
import { Segmented } from '../../../kit/Segmented';
import { Select } from '../../../kit/Select';
import { Spinner } from '../../../kit/Spinner';
import { toast } from '../../../kit/toast';
import { ApartmentPicker } from '../../../domain/apartments/ApartmentPicker';
import { addLine, previewSpread, saveLine } from '../../../domain/distribution/distributionCalls';
import {
  AREA_EDITOR_LABELS,
  isZeroBani,
  METER_METHODS,
  METHOD_KEYS,
  METHOD_LABELS,
  PARAMETER_KEYS,
  PARAMETER_LABELS,
  toLei,
  type AreaType,
  type DistributionLine,
  type MonthExpense,
} from '../../../domain/distribution/distributionTypes';
import {
  availableAmount,
  checkLine,
  DESCRIPTION_LIMIT,
  editLineValues,
  lineAmount,
  linePayload,
  lineSpec,
  manualBani,
  newLineValues,
  spreadManualRest,
  type LineField,
  type LineValues,
} from '../../../domain/distribution/lineForm';
import { linePreviewRequest } from '../../../domain/distribution/previewRequests';
import { apartmentsInArea, type ReferenceData } from '../../../domain/distribution/referenceData';
import type { Spread } from '../../../domain/distribution/spread';
import { SpreadTable } from './SpreadTable';

const SERVICE_FIELDS: Record<string, LineField> = {
  category_id: 'categoryId',
  amount: 'amountText',
  scope_id: 'areaId',
  scope_type: 'areaId',
  scope_apartment_ids: 'apartmentIds',
  manual_amounts: 'manual',
  description: 'description',
  method: 'categoryId',
};

const PREVIEW_DELAY_MS = 450;

type LivePreview = { status: 'idle' } | { status: 'loading' } | { status: 'ready'; spread: Spread } | { status: 'error'; error: unknown };

export type LineEditorProps = {
  expense: MonthExpense;
  line: DistributionLine | null;
  data: ReferenceData;
  period: Period;
  /** Receives the save action, so that Ctrl+S reaches it. */
  bindSave: (save: (() => void) | null) => void;
  onSaved: () => void;
  onCancel: () => void;
  /** Runs a write of this screen, so that its own change does not reload the month twice. */
  write: <R>(run: () => Promise<R>) => Promise<R>;
};

export function LineEditor({ expense, line, data, period, bindSave, onSaved, onCancel, write }: LineEditorProps) {
  const available = availableAmount(expense, line);
  const [values, setValues] = useState<LineValues>(() => (line ? editLineValues(line) : newLineValues(expense, data.columns, available)));
  const [showChecks, setShowChecks] = useState(false);
  const [serviceErrors, setServiceErrors] = useState<Partial<Record<LineField | 'form', string>>>({});
  const [saving, setSaving] = useState(false);
  const [live, setLive] = useState<LivePreview>({ status: 'idle' });
  const change = (patch: Partial<LineValues>) => {
    setValues((current) => ({ ...current, ...patch }));
    setServiceErrors({});
  };

  const amount = lineAmount(values, expense, available);
  const problem = checkLine(values, amount);
  const areaApartments = useMemo(() => apartmentsInArea(data, values.areaType, values.areaId, values.apartmentIds), [data, values.areaType, values.areaId, values.apartmentIds]);
  const others = expense.lines.filter((other) => other.id !== line?.id).reduce((sum, other) => sum + other.amount, 0);

  // The newest answer wins: a change cancels the pending request and drops the answer of an older one.
  const previewTurn = useRef(0);
  const specKey = problem === null && amount !== null ? JSON.stringify(lineSpec(values, amount)) : null;
  useEffect(() => {
    const turn = ++previewTurn.current;
    if (specKey === null) return;
    const timer = window.setTimeout(() => {
      setLive({ status: 'loading' });
      previewSpread([linePreviewRequest(JSON.parse(specKey) as ReturnType<typeof lineSpec>, period)]).then(
        (spread) => turn === previewTurn.current && setLive({ status: 'ready', spread }),
        (error: unknown) => turn === previewTurn.current && setLive({ status: 'error', error }),
      );
    }, PREVIEW_DELAY_MS);
    return () => window.clearTimeout(timer);
  }, [specKey, period]);

  const save = async () => {
    setShowChecks(true);
    if (problem !== null || amount === null || saving) return;
    setSaving(true);
    try {
      const payload = linePayload(values, amount);
      await write(() => (line ? saveLine(line.id, payload) : addLine(expense.id, payload)));
      toast.ok(line ? 'Linia a fost salvată' : 'Linia a fost adăugată', `${formatMoney(toLei(amount))} lei`);
      onSaved();
    } catch (error) {
      const placed = formErrorsFromService(error, SERVICE_FIELDS);
      setServiceErrors(placed);
      toast.error(error, line ? 'Nu am putut salva linia' : 'Nu am putut adăuga linia');
    } finally {
      setSaving(false);
    }
  };
  const saveRef = useRef(save);
  useEffect(() => {
    saveRef.current = save;
  });
  useEffect(() => {
    bindSave(() => void saveRef.current());
    return () => bindSave(null);
  }, [bindSave]);

  const errorOf = (field: LineField) => serviceErrors[field] ?? (showChecks && problem?.field === field ? problem.message : undefined);

  const columnOptions = data.columns.filter((column) => column.is_active || column.id === values.categoryId).map((column) => ({ value: column.id, label: column.name }));
  const areaTypes: AreaType[] = (['association', 'building', 'staircase', 'section', 'group', 'apartments'] as const).filter(
    (type) =>
      type === values.areaType ||
      type === 'association' ||
      type === 'apartments' ||
      (type === 'building' && data.buildings.length > 0) ||
      (type === 'staircase' && data.staircases.length > 0) ||
      ((type === 'section' || type === 'group') && data.groups.some((group) => group.kind === type)),
  );
  const areaOptions =
    values.areaType === 'building'
      ? data.buildings.map((building) => ({ value: building.id, label: building.name }))
      : values.areaType === 'staircase'
        ? data.staircases.map((staircase) => ({ value: staircase.id, label: staircase.label }))
        : data.groups.filter((group) => group.kind === values.areaType).map((group) => ({ value: group.id, label: `${group.name} (${group.apartments.length} ap.)` }));

  const manualSum = Object.values(manualBani(values.manual)).reduce((sum, bani) => sum + bani, 0);
  const target = amount ?? 0;
  const manualRest = target - manualSum;

  return (
    <div className="distribution-editor">
      <Field label="Coloana" required error={errorOf('categoryId')}>
        <Select
          options={columnOptions}
          value={values.categoryId}
          placeholder="Alege coloana"
          onChange={(id) => {
            const column = data.columns.find((item) => item.id === Number(id));
            change({ categoryId: Number(id), ...(column && !values.methodChosen ? { method: column.method, utilityTypeId: null } : {}) });
          }}
        />
      </Field>
      <Field label="Suma liniei" required error={errorOf('amountText') ?? errorOf('percentText')} hint={`Rămas de repartizat: ${formatMoney(toLei(available))} lei`}>
        <div className="distribution-editor__amount">
          <Segmented<LineValues['amountMode']>
            size="sm"
            ariaLabel="Cum se dă suma"
            value={values.amountMode}
            options={[
              { value: 'rest', label: 'Restul' },
              { value: 'percent', label: 'Procent' },
              { value: 'amount', label: 'Sumă' },
            ]}
            onChange={(amountMode) => change({ amountMode })}
          />
          {values.amountMode === 'percent' && (
            <Input aria-label="Procent din factură" numeric suffix="%" value={values.percentText} onChange={(event) => change({ percentText: event.target.value })} />
          )}
          {values.amountMode === 'amount' && (
            <Input
              aria-label="Suma"
              numeric
              suffix="lei"
              value={values.amountText}
              invalid={amount === null && values.amountText.trim() !== ''}
              onChange={(event) => change({ amountText: event.target.value })}
              onBlur={() => amount !== null && change({ amountText: formatMoney(toLei(amount)) })}
            />
          )}
          {values.amountMode !== 'amount' && <span className="distribution-editor__computed">{amount === null ? '—' : `${formatMoney(toLei(amount))} lei`}</span>}
        </div>
      </Field>
      <Field label="Aria" hint={`${countLabel(areaApartments.length, 'apartament', 'apartamente')} în aria aleasă.`} error={errorOf('areaId')}>
        <div className="distribution-editor__area">
          <Select
            aria-label="Tipul ariei"
            options={areaTypes.map((type) => ({ value: type, label: AREA_EDITOR_LABELS[type] }))}
            value={values.areaType}
            onChange={(type) => change({ areaType: type as AreaType, areaId: null, ...(type === 'apartments' ? {} : { apartmentIds: [] }) })}
          />
          {(values.areaType === 'building' || values.areaType === 'staircase' || values.areaType === 'section' || values.areaType === 'group') && (
            <Select aria-label="Aria aleasă" options={areaOptions} value={values.areaId} placeholder="Alege" onChange={(id) => change({ areaId: Number(id) })} />
          )}
        </div>
      </Field>
      {values.areaType === 'apartments' && (
        <Field label="Apartamentele" error={errorOf('apartmentIds')}>
          <ApartmentPicker all={data.apartments} offered={data.apartments} selected={values.apartmentIds} onChange={(apartmentIds) => change({ apartmentIds })} />
        </Field>
      )}
      <Field label="Metoda" hint="Cum se împarte suma liniei între apartamentele din arie.">
        <Select
          options={METHOD_KEYS.map((key) => ({ value: key, label: METHOD_LABELS[key] }))}
          value={values.method}
          onChange={(method) => change({ method, methodChosen: true })}
        />
      </Field>
      {values.method === 'per_parameter' && (
        <Field label="Sursa">
          <Select options={PARAMETER_KEYS.map((key) => ({ value: key, label: PARAMETER_LABELS[key] }))} value={values.parameterKey} onChange={(parameterKey) => change({ parameterKey })} />
        </Field>
      )}
      {METER_METHODS.includes(values.method) && (
        <Field label="Sursa">
          <Select
            options={[{ value: '', label: 'Contorul coloanei (implicit)' }, ...data.utilityTypes.map((type) => ({ value: type.id, label: type.name }))]}
            value={values.utilityTypeId ?? ''}
            onChange={(id) => change({ utilityTypeId: id === '' ? null : Number(id) })}
          />
        </Field>
      )}
      {values.method === 'manual' && (
        <Field label="Sume pe apartament" error={errorOf('manual')}>
          {areaApartments.length === 0 ? (
            <p className="distribution-note">Alege întâi aria: sumele se introduc pe apartamentele ei.</p>
          ) : (
            <div className="distribution-manual">
              <div className="distribution-manual__head">
                <span>
                  Introdus {formatMoney(toLei(manualSum))} din {formatMoney(toLei(target))} lei
                </span>
                <Button
                  size="sm"
                  disabled={manualRest === 0}
                  onClick={() => {
                    const spread = spreadManualRest(
                      areaApartments.map((apartment) => apartment.id),
                      values.manual,
                      target,
                    );
                    change({ manual: Object.fromEntries(Object.entries(spread).map(([id, bani]) => [id, bani === 0 ? '' : formatMoney(toLei(bani))])) });
                  }}
                >
                  Împarte restul ({formatMoney(toLei(manualRest))})
                </Button>
              </div>
              <div className="distribution-manual__list">
                {areaApartments.map((apartment) => (
                  <label key={apartment.id} className="distribution-manual__row">
                    <span>Ap. {apartment.number}</span>
                    <Input
                      size="sm"
                      numeric
                      aria-label={`Suma apartamentului ${apartment.number}`}
                      value={values.manual[String(apartment.id)] ?? ''}
                      onChange={(event) => change({ manual: { ...values.manual, [String(apartment.id)]: event.target.value } })}
                    />
                  </label>
                ))}
              </div>
            </div>
          )}
        </Field>
      )}
      <Field label="Descriere pe nota de consum" error={errorOf('description')}>
        <Input
          maxLength={DESCRIPTION_LIMIT}
          placeholder="ex. Apă rece – consum septembrie"
          value={values.description}
          onChange={(event) => change({ description: event.target.value })}
        />
      </Field>
      <p className="distribution-note">
        Liniile acoperă {formatMoney(toLei(others + (amount ?? 0)))} din {formatMoney(toLei(expense.amount_total))} lei
      </p>
      {serviceErrors.form && <p className="distribution-danger">{serviceErrors.form}</p>}

      <section className="distribution-panel__section" aria-live="polite">
        <h3 className="distribution-panel__heading">Cum se împarte</h3>
        {specKey === null || live.status === 'idle' ? (
          <p className="distribution-note">Completează linia ca să vezi cum se împarte pe apartamente.</p>
        ) : live.status === 'loading' ? (
          <Spinner />
        ) : live.status === 'error' ? (
          <ErrorState compact title="Nu am putut calcula previzualizarea" error={live.error} />
        ) : (
          <>
            <dl className="distribution-facts">
              <div className="distribution-fact">
                <dt>Apartamente</dt>
                <dd>{live.spread.apartmentCount}</dd>
              </div>
              <div className="distribution-fact">
                <dt>Alocat</dt>
                <dd>{formatMoney(toLei(live.spread.allocated))} lei</dd>
              </div>
              <div className="distribution-fact">
                <dt>Nealocat</dt>
                <dd className={isZeroBani(target - live.spread.allocated) ? 'distribution-ok' : 'distribution-danger'}>
                  {formatMoney(toLei(target - live.spread.allocated))} lei
                </dd>
              </div>
            </dl>
            {live.spread.estimate && <p className="distribution-note">Estimare pe consum: consumurile reale se iau la generarea listelor.</p>}
            <SpreadTable spread={live.spread} note={false} areas={data.areaOf} />
          </>
        )}
      </section>
      <div className="distribution-editor__footer">
        <Button variant="ghost" onClick={onCancel} disabled={saving}>
          Renunță
        </Button>
        <Button variant="primary" shortcut="Ctrl+S" loading={saving} onClick={() => void save()}>
          {line ? 'Salvează linia' : 'Adaugă linia'}
        </Button>
      </div>
    </div>
  );
}
