import { useEffect, useMemo, useRef, useState, type KeyboardEvent } from 'react';
import { Button } from '../../../kit/Button';
import { ConfirmDialog } from '../../../kit/ConfirmDialog';
import { DateField } from '../../../kit/DateField';
import { Dialog } from '../../../kit/Dialog';
import { Field } from '../../../kit/Field';
import { Input } from '../../../kit/Input';
import { Select } from '../../../kit/Select';
import { toast } from '../../../kit/toast';
import { errorMessage } from '../../../core/errorMessage';
import { formatLei, formatMoney } from '../../../core/format';
import { handOffPdf, openPdfExternally } from '../../../core/handOffPdf';
import {
  amountText,
  breakdownArrived,
  chooseApartment,
  clearApartment,
  emptyForm,
  total as formTotal,
  typeCategory,
  submissionFor,
  typeTotal,
  type CollectionForm,
  type Submission,
} from '../../../domain/receipts/collectionForm';
import {
  apartmentChoices,
  debtBreakdown,
  fundTypes,
  issueReceipts,
  proposedNumbers,
  receiptPdf,
  type IssueAnswer,
  type ReceiptDetail,
} from '../../../domain/receipts/receiptCalls';
import {
  BREAKDOWN_KEYS,
  FIXED_FUND_TYPES,
  apartmentLabel,
  categoryLabel,
  duplicateNumbers,
  isFundCategory,
  itemsOf,
  localToday,
  needsConfirmation,
  planReceipts,
  searchApartments,
  type ApartmentChoice,
  type FundType,
} from '../../../domain/receipts/receiptRules';

const MAX_RESULTS = 40;
const METHODS = [
  { value: 'cash', label: 'Numerar' },
  { value: 'bank_transfer', label: 'Transfer bancar' },
  { value: 'card', label: 'Card' },
];
const lei = (bani: number) => formatLei(bani / 100);
const BREAKDOWN_WORDS: Record<string, string> = {
  intretinere: 'întreținere',
  restante: 'restanțe',
  penalitati: 'penalități',
  fond_rulment: 'fond rulment',
  fond_reparatii: 'fond reparații',
};

function newKey(): string {
  return typeof crypto !== 'undefined' && 'randomUUID' in crypto ? crypto.randomUUID() : `${Date.now()}-${Math.random().toString(36).slice(2)}`;
}

export function pdfName(receipt: ReceiptDetail): string {
  return `chitanta_${receipt.number}.pdf`;
}

export async function savePdf(receipt: ReceiptDetail | { id: number; number: string }): Promise<void> {
  const fileName = `chitanta_${receipt.number}.pdf`;
  try {
    const result = await handOffPdf(await receiptPdf(receipt.id), fileName);
    if (result !== 'cancelled') toast('PDF salvat', fileName);
  } catch (error) {
    toast.error(error, 'Nu am putut descărca chitanța');
  }
}

export async function openPdf(receipt: { id: number; number: string }): Promise<void> {
  try {
    await openPdfExternally(await receiptPdf(receipt.id), `chitanta_${receipt.number}.pdf`);
  } catch (error) {
    toast.error(error, 'Nu am putut deschide chitanța');
  }
}

interface Props {
  onClose: () => void;
  onIssued: () => void;
}

export function CollectDialog({ onClose, onIssued }: Props) {
  const [form, setForm] = useState<CollectionForm>(() => emptyForm(localToday()));
  const [apartments, setApartments] = useState<ApartmentChoice[] | null>(null);
  const [funds, setFunds] = useState<FundType[]>([]);
  const [proposed, setProposed] = useState<string[]>([]);
  const [round, setRound] = useState(0);
  const [query, setQuery] = useState('');
  const [highlight, setHighlight] = useState(0);
  // The apartment whose breakdown has answered (or failed); until then its debt is being checked.
  const [breakdownFor, setBreakdownFor] = useState<number | null>(null);
  const [issuing, setIssuing] = useState(false);
  const [failure, setFailure] = useState<string | null>(null);
  const [confirming, setConfirming] = useState(false);
  const [result, setResult] = useState<IssueAnswer | null>(null);
  // One submission keeps its key across retries; a changed form is a new submission.
  const submission = useRef<Submission | null>(null);

  useEffect(() => {
    const controller = new AbortController();
    apartmentChoices(controller.signal).then(setApartments, () => setApartments([]));
    fundTypes(controller.signal).then(setFunds, () => undefined);
    return () => controller.abort();
  }, []);
  useEffect(() => {
    const controller = new AbortController();
    proposedNumbers(controller.signal).then(setProposed, () => undefined);
    return () => controller.abort();
  }, [round]);

  const apartmentId = form.apartment?.id ?? null;
  useEffect(() => {
    if (apartmentId === null) return;
    const controller = new AbortController();
    debtBreakdown(apartmentId, controller.signal).then(
      (breakdown) => {
        setBreakdownFor(apartmentId);
        setForm((current) => (current.apartment?.id === apartmentId ? breakdownArrived(current, breakdown) : current));
      },
      () => {
        if (!controller.signal.aborted) setBreakdownFor(apartmentId);
      },
    );
    return () => controller.abort();
  }, [apartmentId]);

  const breakdownLoading = apartmentId !== null && breakdownFor !== apartmentId;
  const searchRef = useRef<HTMLInputElement>(null);
  const choosing = form.apartment === null && result === null;
  useEffect(() => {
    // After the dialog's own focus on its first control: the search is where the user starts.
    if (choosing) searchRef.current?.focus();
  }, [choosing]);
  const matches = useMemo(() => searchApartments(apartments ?? [], query).slice(0, MAX_RESULTS), [apartments, query]);
  const total = formTotal(form);
  const items = itemsOf(form.amounts);
  const planned = planReceipts(items, proposed, funds);
  const numberOf = (key: string) => form.numbers.get(key) ?? planned.find((receipt) => receipt.key === key)?.proposed ?? '';
  const numbers = new Map(planned.map((receipt) => [receipt.key, numberOf(receipt.key)]));
  const duplicates = duplicateNumbers(numbers);
  const extraFundChoices = funds.filter((fund) => !FIXED_FUND_TYPES.has(fund.key)).map((fund) => `fond_${fund.key}`);
  const extraRows = extraFundChoices.filter((key) => form.extraFunds.includes(key) || form.amounts.has(key));
  const categoryRows = [...BREAKDOWN_KEYS, ...extraRows, 'alte'];
  const separateFunds = proposed.length > 2;

  const errors = form.attempted
    ? {
        payer: form.payer.trim() === '' ? 'Scrie numele plătitorului.' : null,
        total: total < 1 ? 'Suma trebuie să fie cel puțin 0,01 lei.' : null,
        description: form.description.trim() === '' ? 'Scrie o explicație pentru chitanță.' : null,
      }
    : { payer: null, total: null, description: null };

  const change = (patch: Partial<CollectionForm>) => setForm((current) => ({ ...current, ...patch }));
  const choose = (apartment: ApartmentChoice) => {
    setForm((current) => chooseApartment(current, apartment));
    setBreakdownFor(null);
    setQuery('');
    setHighlight(0);
  };

  const send = async () => {
    const request = {
      date: form.date,
      apartmentId: form.apartment?.id ?? null,
      payer: form.payer,
      total,
      description: form.description,
      method: form.method,
      items,
      numbers,
      planned: planned.map((receipt) => receipt.key),
    };
    const body = JSON.stringify({ ...request, numbers: [...numbers] });
    submission.current = submissionFor(submission.current, body, newKey);
    setIssuing(true);
    setFailure(null);
    try {
      const answer = await issueReceipts(request, submission.current.key);
      setResult(answer);
      const [first] = answer.receipts;
      if (answer.receipts.length > 1) toast(`${answer.receipts.length} chitanțe emise`, `${formatMoney(total / 100)} lei · ${form.payer.trim()}`);
      else toast(`Chitanța ${first?.number ?? ''} a fost emisă`, `${formatMoney(total / 100)} lei · ${form.payer.trim()}`);
      onIssued();
    } catch (error) {
      setFailure(errorMessage(error, 'Chitanța nu a putut fi emisă.'));
    } finally {
      setIssuing(false);
    }
  };

  const issue = () => {
    if (issuing || result !== null) return;
    setForm((current) => ({ ...current, attempted: true }));
    if (form.payer.trim() === '' || total < 1 || form.description.trim() === '') return;
    if (duplicates.size > 0) return;
    if (needsConfirmation(total, form.breakdown?.confirmAbove ?? null)) {
      setConfirming(true);
      return;
    }
    void send();
  };

  const again = () => {
    setForm(emptyForm(localToday()));
    setResult(null);
    setFailure(null);
    submission.current = null;
    setProposed([]);
    setRound((value) => value + 1);
  };

  const onSearchKey = (event: KeyboardEvent<HTMLInputElement>) => {
    // Enter here picks an apartment; with none listed yet (still loading) it must not issue the receipt.
    if (event.key === 'Enter') event.preventDefault();
    if (matches.length === 0) return;
    if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
      event.preventDefault();
      const step = event.key === 'ArrowDown' ? 1 : -1;
      setHighlight((current) => (current + step + matches.length) % matches.length);
    } else if (event.key === 'Enter') {
      event.preventDefault();
      event.stopPropagation();
      const chosen = matches[Math.min(highlight, matches.length - 1)];
      if (chosen) choose(chosen);
    }
  };

  if (result !== null) {
    const count = result.receipts.length;
    const summary = [
      result.summary.cashEntries > 0 ? 'Înregistrată în registrul de casă' : result.summary.bankEntries > 0 ? 'Înregistrată în registrul de bancă' : 'Înregistrată',
      result.summary.allocatedToBills > 0 ? `a stins facturi cu ${formatMoney(result.summary.allocatedToBills / 100)} lei` : '',
      result.summary.advance > 0 ? `${formatMoney(result.summary.advance / 100)} lei rămân avans` : '',
      result.summary.warnings.length > 0 ? result.summary.warnings.join(' ') : '',
    ].filter((part) => part !== '');
    const labelOf = (receipt: ReceiptDetail) =>
      isFundCategory(receipt.type)
        ? `${categoryLabel(receipt.type, funds)} · chitanță separată`
        : receipt.categories.length > 0
          ? [...new Set(receipt.categories.map((category) => categoryLabel(category, funds)))].join(' + ')
          : receipt.description;
    return (
      <Dialog
        open
        onClose={onClose}
        title={count > 1 ? 'Chitanțele au fost emise' : 'Chitanța a fost emisă'}
        width={560}
        footer={
          <>
            <Button onClick={again}>Încasează altă plată</Button>
            <Button variant="primary" onClick={onClose}>
              Gata
            </Button>
          </>
        }
      >
        <ul className="collect__issued">
          {result.receipts.map((receipt) => (
            <li key={receipt.id}>
              <span>Nr. {receipt.number}</span>
              <span>{labelOf(receipt)}</span>
              <span className="collect__issued-amount">{lei(receipt.amount)}</span>
              <Button size="sm" icon="download" onClick={() => void savePdf(receipt)}>
                Descarcă PDF
              </Button>
              <Button size="sm" onClick={() => void openPdf(receipt)}>
                Deschide
              </Button>
            </li>
          ))}
        </ul>
        <p className="collect__note">{summary.join(' · ')}</p>
        {planned.length !== count && (
          <p className="collect__note">
            Serverul a emis {count} {count === 1 ? 'chitanță' : 'chitanțe'}, nu {planned.length} cât arăta previzualizarea. Lista de mai sus e cea reală.
          </p>
        )}
      </Dialog>
    );
  }

  const breakdownText = () => {
    if (breakdownLoading) return 'se verifică datoria…';
    if (!form.breakdown) return null;
    const parts = BREAKDOWN_KEYS.filter((key) => (form.breakdown?.owed[key] ?? 0) > 0).map(
      (key) => `${BREAKDOWN_WORDS[key] ?? key} ${formatMoney((form.breakdown?.owed[key] ?? 0) / 100)}`,
    );
    return parts.length > 0 ? parts.join(' · ') : 'Nu are restanțe.';
  };
  const owes = form.breakdown ? form.breakdown.total : (form.apartment?.balance ?? 0);
  const confirmMessage = [
    `Ești pe cale să încasezi ${formatMoney(total / 100)} lei, peste pragul de confirmare (${formatMoney((form.breakdown?.confirmAbove ?? 500_000) / 100)} lei).`,
    form.breakdown ? ` Datoria apartamentului este ${formatMoney(form.breakdown.total / 100)} lei.` : '',
    form.breakdown?.invariantBroken ? ' Atenție: facturile apartamentului au un report incoerent — verifică fișa înainte să emiți.' : '',
  ].join('');

  return (
    <>
      <Dialog
        open
        onClose={onClose}
        title="Încasează plată"
        width={640}
        onSubmit={issue}
        footer={
          <>
            <Button onClick={onClose}>Renunță</Button>
            <Button type="submit" variant="primary" loading={issuing}>
              {planned.length > 1 ? `Emite ${planned.length} chitanțe` : 'Emite chitanța'}
            </Button>
          </>
        }
      >
        <div className="collect">
          {form.apartment === null ? (
            <div className="collect__picker">
              <Field label="Apartament" hint="Caută după număr, proprietar sau scară · ↑↓ alege · Enter confirmă">
                <Input
                  ref={searchRef}
                  role="combobox"
                  aria-expanded={matches.length > 0}
                  aria-controls="collect-results"
                  aria-activedescendant={matches.length > 0 ? `collect-option-${highlight}` : undefined}
                  placeholder="Caută apartamentul…"
                  value={query}
                  onChange={(event) => {
                    setQuery(event.target.value);
                    setHighlight(0);
                  }}
                  onKeyDown={onSearchKey}
                />
              </Field>
              {apartments !== null && query.trim() !== '' && matches.length === 0 ? (
                <p className="collect__none">Niciun apartament nu se potrivește cu „{query.trim()}".</p>
              ) : (
                matches.length > 0 && (
                  <ul className="collect__results" id="collect-results" role="listbox" aria-label="Apartamente">
                    {matches.map((choice, index) => (
                      <li
                        key={choice.id}
                        id={`collect-option-${index}`}
                        ref={index === highlight ? (element) => element?.scrollIntoView({ block: 'nearest' }) : undefined}
                        role="option"
                        aria-selected={index === highlight}
                        className="collect__result"
                        onMouseDown={(event) => event.preventDefault()}
                        onClick={() => choose(choice)}
                      >
                        <span>{apartmentLabel(choice)}</span>
                        <span className="collect__result-owner">{choice.owner !== '' ? choice.owner : 'fără proprietar'}</span>
                        <span className="collect__result-balance">{choice.balance > 0 ? lei(choice.balance) : '—'}</span>
                      </li>
                    ))}
                  </ul>
                )
              )}
            </div>
          ) : (
            <div className="collect__chosen">
              <div>
                <strong>{apartmentLabel(form.apartment)}</strong>
                <span>Are de plată {lei(owes)}</span>
                <span className="collect__dim">{breakdownText()}</span>
              </div>
              <Button size="sm" variant="ghost" onClick={() => setForm((current) => clearApartment(current))}>
                Schimbă
              </Button>
            </div>
          )}
          <Field label="Plătitor" required error={errors.payer}>
            <Input maxLength={255} placeholder="ex. Ion Popescu" value={form.payer} onChange={(event) => change({ payer: event.target.value })} />
          </Field>
          <Field label="Total încasat" required error={errors.total} hint="Scrie o sumă și se repartizează singură">
            <Input numeric inputMode="decimal" suffix="lei" value={form.totalText} onChange={(event) => setForm((current) => typeTotal(current, event.target.value))} />
          </Field>
          <div>
            <p className="field__label">Ce încasezi</p>
            <ul className="collect__categories">
              {categoryRows.map((key) => {
                const debt = form.debts.get(key) ?? 0;
                return (
                  <li key={key} className="collect__category">
                    <span>{categoryLabel(key, funds)}</span>
                    <span className="collect__owed">{debt > 0 ? `datorat ${formatMoney(debt / 100)}` : ''}</span>
                    <Input
                      size="sm"
                      numeric
                      inputMode="decimal"
                      aria-label={categoryLabel(key, funds)}
                      value={form.amountTexts[key] ?? (form.amounts.has(key) ? amountText(form.amounts.get(key) ?? 0) : '')}
                      onChange={(event) => setForm((current) => typeCategory(current, key, event.target.value))}
                    />
                  </li>
                );
              })}
            </ul>
            {extraFundChoices.some((key) => !extraRows.includes(key)) && (
              <Select
                size="sm"
                aria-label="+ Alt fond…"
                placeholder="+ Alt fond…"
                options={extraFundChoices.filter((key) => !extraRows.includes(key)).map((key) => ({ value: key, label: categoryLabel(key, funds) }))}
                value=""
                onChange={(key) => change({ extraFunds: [...form.extraFunds, key] })}
              />
            )}
          </div>
          <div className="collect__row2">
            <Field label="Metodă" required>
              <Select options={METHODS} value={form.method} onChange={(method) => change({ method })} />
            </Field>
            <Field label="Data" required>
              <DateField ariaLabel="Data" value={form.date} onChange={(date) => change({ date })} />
            </Field>
          </div>
          {planned.length > 1 ? (
            <>
              <p className="collect__note">Se emit {planned.length} chitanțe</p>
              {planned.map((receipt) => (
                <Field key={receipt.key} label={`Număr chitanță pentru ${receipt.label}`} error={duplicates.has(receipt.key) ? 'Chitanțele trebuie să aibă numere diferite.' : null}>
                  <Input
                    maxLength={30}
                    placeholder="se alocă automat"
                    value={numberOf(receipt.key)}
                    onChange={(event) => change({ numbers: new Map(form.numbers).set(receipt.key, event.target.value) })}
                  />
                </Field>
              ))}
              <p className="collect__note">Fondurile se emit pe chitanță separată (art. 72 alin. 4 din Legea 196/2018).</p>
              {!separateFunds && items.some((item) => isFundCategory(item.category) && item.category !== 'fond_rulment') && (
                <p className="collect__note">Serverul acesta separă doar fondul de rulment: celelalte fonduri rămân pe chitanța principală.</p>
              )}
            </>
          ) : (
            <Field label="Număr chitanță" hint="Propus de server">
              <Input
                maxLength={30}
                placeholder="se alocă automat"
                value={planned[0] ? numberOf(planned[0].key) : (proposed[0] ?? '')}
                onChange={(event) => change({ numbers: new Map(form.numbers).set(planned[0]?.key ?? 'main', event.target.value) })}
              />
            </Field>
          )}
          <Field label="Explicație" required error={errors.description}>
            <Input maxLength={500} placeholder="ex. Plată întreținere ianuarie 2026" value={form.description} onChange={(event) => change({ description: event.target.value })} />
          </Field>
          {form.method === 'cash' && <p className="collect__note">Fiind în numerar, chitanțele intră automat și în registrul de casă.</p>}
          {failure !== null && (
            <p className="collect__error" role="alert">
              {failure}
            </p>
          )}
        </div>
      </Dialog>
      <ConfirmDialog
        open={confirming}
        title="Confirmă o sumă mare"
        message={confirmMessage}
        confirmLabel="Emite chitanța"
        onClose={() => setConfirming(false)}
        onConfirm={() => {
          setConfirming(false);
          void send();
        }}
      />
    </>
  );
}
