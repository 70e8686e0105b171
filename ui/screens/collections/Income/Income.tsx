import { useMemo, useRef, useState } from 'react';
import { Badge } from '../../../kit/Badge';
import { Button } from '../../../kit/Button';
import { Card } from '../../../kit/Card';
import { ConfirmDialog } from '../../../kit/ConfirmDialog';
import { DataTable, type DataTableColumn } from '../../../kit/DataTable';
import { DateField } from '../../../kit/DateField';
import { EmptyState } from '../../../kit/EmptyState';
import { ErrorState } from '../../../kit/ErrorState';
import { FilterBar } from '../../../kit/FilterBar';
import { IconButton } from '../../../kit/IconButton';
import { Page } from '../../../kit/Page';
import { PageHeader } from '../../../kit/PageHeader';
import { SearchField } from '../../../kit/SearchField';
import { Select } from '../../../kit/Select';
import { StatCard } from '../../../kit/StatCard';
import { useResource } from '../../../kit/screen/useResource';
import { toast } from '../../../kit/toast';
import { toneColor } from '../../../kit/tone';
import { useScreenShortcuts } from '../../../kit/useScreenShortcuts';
import { formatDate } from '../../../core/dates';
import { formatLei, formatMoney } from '../../../core/format';
import { useModuleAccess } from '../../../core/useModuleAccess';
import { localIso } from '../../../domain/cashbook/cashBook';
import {
  INCOME_CATEGORIES,
  deleteIncome,
  emptyIncome,
  incomeCategoryLabel,
  incomeCategoryTone,
  incomeDocumentLabel,
  incomeValues,
  loadIncome,
  searchIncome,
  type IncomeFilters,
  type IncomeRecord,
  type IncomeSummary,
  type IncomeValues,
} from '../../../domain/cashbook/income';
import { IncomeDialog } from './IncomeDialog';
import './income.css';

const NO_FILTERS: IncomeFilters = { category: '', from: '', to: '' };
const lei = (bani: number) => formatLei(bani / 100);

function incomeColumns(canWrite: boolean, onEdit: (record: IncomeRecord) => void, onDelete: (record: IncomeRecord) => void): DataTableColumn<IncomeRecord>[] {
  const columns: DataTableColumn<IncomeRecord>[] = [
    { key: 'date', header: 'Data', priority: 'essential', width: 104, sample: '31.12.2026', cell: (row) => formatDate(row.incomeDate) },
    {
      key: 'category',
      header: 'Categorie',
      priority: 'high',
      width: 190,
      sample: 'Chirii spații comune',
      cell: (row) => <Badge tone={incomeCategoryTone(row.category)}>{incomeCategoryLabel(row.category)}</Badge>,
    },
    {
      key: 'description',
      header: 'Descriere',
      priority: 'essential',
      identity: true,
      grow: true,
      minWidth: 200,
      cell: (row) => (
        <span className="income-description" title={row.notes ?? undefined}>
          <span className="income-description__text">{row.description}</span>
          {row.recurring && <Badge tone="info">Recurent</Badge>}
        </span>
      ),
    },
    { key: 'source', header: 'Sursă', priority: 'low', width: 170, sample: 'Banca Transilvania', cell: (row) => row.source ?? '—' },
    {
      key: 'document',
      header: 'Document',
      priority: 'low',
      width: 150,
      sample: 'Contract 12/2026',
      cell: (row) => (row.documentType || row.documentNumber ? [row.documentType ? incomeDocumentLabel(row.documentType) : '', row.documentNumber ?? ''].filter(Boolean).join(' ') : '—'),
    },
    { key: 'amount', header: 'Sumă', numeric: true, priority: 'essential', width: 130, sample: '1.234.567,89', cell: (row) => formatMoney(row.amountBani / 100) },
  ];
  if (canWrite)
    columns.push({
      key: 'actions',
      header: '',
      label: 'Acțiuni',
      width: 84,
      align: 'right',
      hideable: false,
      cell: (row) => (
        <span className="income-actions">
          <IconButton icon="edit" label="Editează" size="sm" onClick={() => onEdit(row)} />
          <IconButton icon="trash" label="Șterge" size="sm" onClick={() => onDelete(row)} />
        </span>
      ),
    });
  return columns;
}

function CategoryBars({ summary }: { summary: IncomeSummary | undefined }) {
  return (
    <Card>
      <div className="income-bars">
        <div className="stat__label">Pe categorii</div>
        {summary?.bars.map((bar) => (
          <div key={bar.key} className="income-bar" title={`${bar.label}: ${bar.count} · ${lei(bar.totalBani)}`}>
            <span className="income-bar__label">{bar.label}</span>
            <span className="income-bar__track">
              <span className="income-bar__fill" style={{ width: `${bar.percent}%`, background: toneColor(bar.tone) }} />
            </span>
            <span className="income-bar__figure">
              {bar.count} · {lei(bar.totalBani)}
            </span>
          </div>
        ))}
      </div>
    </Card>
  );
}

export function Income() {
  const { canWrite } = useModuleAccess('venituri');
  const [filters, setFilters] = useState<IncomeFilters>(NO_FILTERS);
  const [search, setSearch] = useState('');
  const list = useResource<{ records: IncomeRecord[]; summary: IncomeSummary }>(({ signal }) => loadIncome(filters, signal), [filters.category, filters.from, filters.to]);
  const [editing, setEditing] = useState<IncomeValues | null>(null);
  const [deleting, setDeleting] = useState<IncomeRecord | null>(null);
  const [deleteBusy, setDeleteBusy] = useState(false);
  const searchRef = useRef<HTMLInputElement>(null);
  const openNew = () => setEditing(emptyIncome(localIso(new Date())));
  useScreenShortcuts({ searchRef, onNew: canWrite ? openNew : undefined, enabled: editing === null && deleting === null });

  const records = list.data?.records;
  const shown = useMemo(() => searchIncome(records ?? [], search), [records, search]);
  const recurring = (records ?? []).filter((record) => record.recurring).length;
  const filtered = filters.category !== '' || filters.from !== '' || filters.to !== '';
  const columns = useMemo(() => incomeColumns(canWrite, (record) => setEditing(incomeValues(record)), setDeleting), [canWrite]);
  const clear = () => {
    setFilters(NO_FILTERS);
    setSearch('');
  };

  const remove = async () => {
    if (!deleting) return;
    setDeleteBusy(true);
    try {
      await list.write(() => deleteIncome(deleting.id));
      toast('Venitul a fost șters.');
      setDeleting(null);
      list.reload();
    } catch (error) {
      toast.error(error, 'Nu am putut șterge venitul');
    } finally {
      setDeleteBusy(false);
    }
  };

  const empty =
    search.trim() !== '' && (records?.length ?? 0) > 0 ? (
      <EmptyState icon="search" title="Niciun venit nu se potrivește căutării" description="Încearcă alt cuvânt sau șterge filtrele." action={<Button onClick={clear}>Șterge filtrele</Button>} />
    ) : filtered ? (
      <EmptyState icon="filter" title="Niciun venit în filtrele alese" description="Schimbă perioada sau categoria ori șterge filtrele." action={<Button onClick={clear}>Șterge filtrele</Button>} />
    ) : (
      <EmptyState
        icon="document"
        title="Nu există venituri înregistrate"
        description="Adaugă primul venit al asociației: o chirie, o dobândă sau o sponsorizare."
        action={canWrite ? <Button onClick={openNew}>Adaugă venit</Button> : undefined}
      />
    );

  return (
    <Page>
      <PageHeader
        title="Venituri"
        subtitle="Evidența veniturilor asociației: chirii, dobânzi, penalizări, subvenții și sponsorizări."
        actions={
          canWrite && (
            <Button variant="primary" icon="plus" title="Adaugă venit (N)" onClick={openNew}>
              Adaugă venit
            </Button>
          )
        }
      />
      <FilterBar>
        <SearchField ref={searchRef} value={search} shortcut="/" placeholder="Descriere, sursă, document…" width={270} onInput={setSearch} />
        <Select
          aria-label="Categorie"
          size="sm"
          options={[{ value: '', label: 'Toate categoriile' }, ...INCOME_CATEGORIES.map(({ key, label }) => ({ value: key, label }))]}
          value={filters.category}
          onChange={(category) => setFilters((current) => ({ ...current, category }))}
        />
        <span className="income-date" title="De la">
          <DateField ariaLabel="De la" value={filters.from} max={filters.to || undefined} onChange={(from) => setFilters((current) => ({ ...current, from }))} />
        </span>
        <span className="income-date" title="Până la">
          <DateField ariaLabel="Până la" value={filters.to} min={filters.from || undefined} onChange={(to) => setFilters((current) => ({ ...current, to }))} />
        </span>
      </FilterBar>
      {list.error ? (
        <ErrorState title="Nu am putut încărca veniturile" error={list.error} onRetry={list.restart} />
      ) : (
        <div className="income-body">
          <div className="income-cards">
            <StatCard label="Total venituri" value={list.data ? lei(list.data.summary.totalBani) : undefined} tone="ok" hint={filtered ? 'Pe perioada aleasă' : 'Toată perioada'} loading={!list.data} />
            <StatCard label="Înregistrări" value={records?.length} hint={`${recurring} recurente`} loading={!list.data} />
            <CategoryBars summary={list.data?.summary} />
          </div>
          {list.loading && list.data && (records?.length ?? 0) > 0 && (
            <div className="income-reloading" role="status">
              Se actualizează lista…
            </div>
          )}
          <DataTable ariaLabel="Venituri" rows={shown} columns={columns} rowKey={(row) => row.id} rowHeight={40} manualSort loading={!list.data} empty={empty} />
        </div>
      )}
      {editing !== null && (
        <IncomeDialog
          initial={editing}
          onClose={() => setEditing(null)}
          onSaved={() => {
            setEditing(null);
            list.reload();
          }}
        />
      )}
      <ConfirmDialog
        open={deleting !== null}
        title="Ștergi venitul?"
        message={deleting ? `„${deleting.description}” — ${formatMoney(deleting.amountBani / 100)} lei — va dispărea din evidență. Acțiunea nu poate fi anulată.` : undefined}
        tone="danger"
        busy={deleteBusy}
        confirmLabel="Șterge venitul"
        onConfirm={() => void remove()}
        onClose={() => setDeleting(null)}
      />
    </Page>
  );
}
