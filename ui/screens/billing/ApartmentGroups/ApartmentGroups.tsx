import { useEffect, useMemo, useRef, useState } from 'react';
import { periodLabel } from '../../../core/dates';
import { pluralRo } from '../../../core/plural';
import { useModuleAccess } from '../../../core/useModuleAccess';
import { defaultPeriod, type Period } from '../../../core/WorkPeriod';
import { Button } from '../../../kit/Button';
import { DialogActions } from '../../../kit/DialogActions';
import { ConfirmDialog } from '../../../kit/ConfirmDialog';
import { DataTable, type DataTableColumn } from '../../../kit/DataTable';
import { Dialog } from '../../../kit/Dialog';
import { EmptyState } from '../../../kit/EmptyState';
import { ErrorState } from '../../../kit/ErrorState';
import { Field } from '../../../kit/Field';
import { FilterBar } from '../../../kit/FilterBar';
import { Page } from '../../../kit/Page';
import { PageHeader } from '../../../kit/PageHeader';
import { EditorSheet } from '../../../kit/screen/EditorSheet';
import { useRecordEditor } from '../../../kit/screen/useRecordEditor';
import { useResource } from '../../../kit/screen/useResource';
import { SearchField } from '../../../kit/SearchField';
import { Select } from '../../../kit/Select';
import { StatusPill } from '../../../kit/StatusPill';
import { toast } from '../../../kit/toast';
import { useScreenShortcuts } from '../../../kit/useScreenShortcuts';
import { PeriodPicker } from '../../../kit/PeriodPicker';
import { ApartmentPicker } from '../../../domain/apartments/ApartmentPicker';
import { useApartmentCatalogue } from '../../../domain/apartments/useApartmentCatalogue';
import type { ApartmentGroup, GroupKind } from '../../../domain/apartmentGroups/apartmentGroup';
import { createGroup, loadGroups, removeGroup, saveGroup, setGroupMembers } from '../../../domain/apartmentGroups/groupCalls';
import { filterGroups, kindWord, memberPreview, unionMembers, usesInMonth, validateGroup, type GroupFormValues, type KindFilter } from '../../../domain/apartmentGroups/groupRules';
import { loadMonthExpenses } from '../../../domain/distribution/distributionCalls';
import type { MonthExpense } from '../../../domain/distribution/distributionTypes';
import { GroupForm } from './GroupForm';
import './apartmentGroups.css';

type Mode = 'add' | 'edit';
const NO_GROUPS: ApartmentGroup[] = [];

export function ApartmentGroups() {
  const { canWrite } = useModuleAccess('grupuri-apartamente');
  const groups = useResource<ApartmentGroup[]>(({ signal }) => loadGroups(signal), []);
  const catalogue = useApartmentCatalogue();
  const [usePeriod, setUsePeriod] = useState<Period>(() => defaultPeriod());
  const month = useResource<MonthExpense[]>(({ signal }) => loadMonthExpenses(usePeriod, signal), [usePeriod.year, usePeriod.month]);
  const [search, setSearch] = useState('');
  const [kind, setKind] = useState<KindFilter>('all');
  const [editingId, setEditingId] = useState<number | null>(null);
  const [removing, setRemoving] = useState<ApartmentGroup | null>(null);
  const [moving, setMoving] = useState<{ source: ApartmentGroup; targetId: number | null; apartmentIds: number[] } | null>(null);
  const [busy, setBusy] = useState(false);
  const searchRef = useRef<HTMLInputElement>(null);
  const { load } = catalogue;
  useEffect(() => load(), [load]);

  const all = groups.data ?? NO_GROUPS;
  const shown = useMemo(() => filterGroups(all, search, kind), [all, search, kind]);
  const apartmentsFailed = catalogue.state.status === 'error';
  const ready = catalogue.state.status === 'ready' ? catalogue.state : null;
  const useText = periodLabel(usePeriod.year, usePeriod.month);

  const editor = useRecordEditor<GroupFormValues, 'name', Mode>({
    validate: validateGroup,
    serviceFields: { name: 'name' },
    failureTitle: 'Salvarea nu a reușit',
    save: async (values, { mode }) => {
      const body = { name: values.name.trim(), kind: values.kind, apartment_ids: values.apartmentIds };
      if (mode === 'add') await groups.write(() => createGroup(body));
      else if (editingId !== null) await groups.write(() => saveGroup(editingId, body));
      groups.reload();
      return { title: `${kindWord(values.kind)} „${body.name}” a fost ${mode === 'add' ? 'creat' : 'salvat'}.` };
    },
  });

  const startAdd = (newKind: GroupKind) => {
    if (!canWrite || apartmentsFailed || editor.state) return;
    setEditingId(null);
    editor.open('add', { name: '', kind: newKind, apartmentIds: [] });
  };
  const openGroup = (group: ApartmentGroup) =>
    editor.guard(() => {
      setEditingId(group.id);
      editor.open('edit', { name: group.name, kind: group.kind, apartmentIds: group.apartments.map((member) => member.id) }, !canWrite || apartmentsFailed);
    });

  const confirmRemove = async () => {
    if (!removing) return;
    setBusy(true);
    try {
      await groups.write(() => removeGroup(removing.id));
      toast.ok(`${kindWord(removing.kind)} „${removing.name}” a fost șters.`);
      groups.reload();
    } catch (error) {
      toast.error(error, 'Ștergerea nu a reușit');
    } finally {
      setBusy(false);
      setRemoving(null);
    }
  };

  const confirmMove = async () => {
    const target = all.find((group) => group.id === moving?.targetId);
    if (!moving || !target || moving.apartmentIds.length === 0) return;
    setBusy(true);
    try {
      const movedIds = new Set(moving.apartmentIds);
      await groups.write(() => setGroupMembers(target.id, unionMembers(target.apartments.map((member) => member.id), moving.apartmentIds)));
      await groups.write(() => setGroupMembers(moving.source.id, moving.source.apartments.map((member) => member.id).filter((id) => !movedIds.has(id))));
      const n = moving.apartmentIds.length;
      toast.ok(`${n} ${pluralRo(n, 'apartament mutat', 'apartamente mutate', 'de apartamente mutate')} în „${target.name}”.`);
      setMoving(null);
    } catch (error) {
      toast.error(error, 'Mutarea nu a reușit');
    } finally {
      setBusy(false);
      groups.reload();
    }
  };

  const columns: DataTableColumn<ApartmentGroup>[] = [
    {
      key: 'name',
      header: 'Denumire',
      grow: true,
      minWidth: 240,
      sortValue: (group) => group.name,
      cell: (group) => (
        <span className="apartment-groups-two-lines">
          <span className="apartment-groups-two-lines__main">{group.name}</span>
          <span className="apartment-groups-two-lines__sub">{memberPreview(group)}</span>
        </span>
      ),
    },
    {
      key: 'kind',
      header: 'Tip',
      width: 110,
      cell: (group) => (
        <StatusPill size="sm" tone={group.kind === 'section' ? 'info' : 'neutral'}>
          {kindWord(group.kind)}
        </StatusPill>
      ),
    },
    { key: 'count', header: 'Apartamente', numeric: true, width: 120, sortValue: (group) => group.apartments.length, cell: (group) => group.apartments.length },
    {
      key: 'used',
      header: 'Folosit la',
      flex: 1,
      minWidth: 200,
      cell: (group) => {
        const uses = usesInMonth(group, month.data ?? []);
        const text = month.data === undefined ? '—' : uses.length > 0 ? uses.join(' · ') : `Nefolosit în ${useText}`;
        return (
          <span className="apartment-groups-ellipsis" title={text}>
            {text}
          </span>
        );
      },
    },
    {
      key: 'state',
      header: 'Stare',
      width: 100,
      cell: (group) =>
        group.apartments.length === 0 ? (
          <StatusPill size="sm" tone="warn">
            Gol
          </StatusPill>
        ) : (
          <StatusPill size="sm" tone="ok">
            Activ
          </StatusPill>
        ),
    },
  ];
  if (canWrite)
    columns.push({
      key: 'actions',
      header: 'Acțiuni',
      width: 260,
      cell: (group) => (
        <span className="apartment-groups-actions">
          <Button size="sm" variant="ghost" icon="edit" disabled={apartmentsFailed} onClick={() => openGroup(group)}>
            Modifică
          </Button>
          <Button
            size="sm"
            variant="ghost"
            disabled={apartmentsFailed || group.apartments.length === 0 || all.length < 2}
            onClick={() => setMoving({ source: group, targetId: null, apartmentIds: [] })}
          >
            Mută
          </Button>
          <Button size="sm" variant="ghost" icon="trash" onClick={() => setRemoving(group)}>
            Șterge
          </Button>
        </span>
      ),
    });

  const state = editor.state;
  const editing = state !== null && !state.readOnly;
  useScreenShortcuts({ searchRef, onNew: () => startAdd('group'), onSave: editing ? () => void editor.save() : undefined, enabled: removing === null && moving === null && !editor.asking });
  const counts = { section: all.filter((group) => group.kind === 'section').length, group: all.filter((group) => group.kind === 'group').length };
  const disabledWhy = apartmentsFailed ? 'Nu am putut încărca apartamentele, deci nu se poate compune sau modifica niciun grup.' : undefined;
  const years = [usePeriod.year + 1, usePeriod.year, usePeriod.year - 1, usePeriod.year - 2];
  const sourceMembers = moving && ready ? ready.apartments.filter((apartment) => moving.source.apartments.some((member) => member.id === apartment.id)) : [];

  return (
    <Page>
      <PageHeader
        title="Tronsoane și grupuri"
        subtitle="Ariile de repartizare de dincolo de bloc și scară: un tronson e un corp de clădire, un grup e orice mulțime de apartamente pe care cade o cheltuială anume."
        actions={
          canWrite && (
            <>
              <Button icon="plus" disabled={apartmentsFailed} title={disabledWhy} onClick={() => startAdd('section')}>
                Tronson nou
              </Button>
              <Button variant="primary" icon="plus" disabled={apartmentsFailed} title={disabledWhy} onClick={() => startAdd('group')}>
                Grup nou
              </Button>
            </>
          )
        }
      />
      {disabledWhy && <p className="apartment-groups-danger">{disabledWhy}</p>}
      <FilterBar
        active={(search !== '' ? 1 : 0) + (kind !== 'all' ? 1 : 0)}
        onReset={() => {
          setSearch('');
          setKind('all');
        }}
        trailing={
          <PeriodPicker
            size="sm"
            className="apartment-groups-period"
            labels={{ month: 'Luna folosirii', year: 'Anul folosirii' }}
            period={usePeriod}
            years={years}
            onChange={setUsePeriod}
          />
        }
      >
        <SearchField ref={searchRef} value={search} shortcut="/" width={260} placeholder="Denumire sau apartament…" onInput={setSearch} />
        <Select
          size="sm"
          aria-label="Tipul ariei"
          value={kind}
          options={[
            { value: 'all', label: `Toate (${all.length})` },
            { value: 'section', label: `Tronsoane (${counts.section})` },
            { value: 'group', label: `Grupuri (${counts.group})` },
          ]}
          onChange={(value) => setKind(value as KindFilter)}
        />
      </FilterBar>
      {groups.error ? (
        <ErrorState title="Nu am putut încărca tronsoanele și grupurile" error={groups.error} onRetry={groups.restart} />
      ) : (
        <div className="apartment-groups-table-host">
          <DataTable
            ariaLabel="Arii de repartizare"
            rows={shown}
            columns={columns}
            rowKey={(group) => group.id}
            secondaryRow
            loading={groups.data === undefined}
            activeRowKey={state ? editingId : null}
            onRowOpen={openGroup}
            empty={
              all.length > 0 ? (
                <EmptyState
                  icon="filter"
                  title="Nicio arie nu se potrivește"
                  description={`Asociația are ${all.length} ${pluralRo(all.length, 'arie definită', 'arii definite', 'de arii definite')}, dar filtrele curente le ascund pe toate.`}
                  action={
                    <Button
                      onClick={() => {
                        setSearch('');
                        setKind('all');
                      }}
                    >
                      Șterge filtrele
                    </Button>
                  }
                />
              ) : (
                <EmptyState
                  icon="building"
                  title="Nicio arie de repartizare"
                  description="Blocurile și scările există deja ca arii, fără să le definești aici. Un tronson e util când asociația are mai multe corpuri de clădire; un grup, când o cheltuială privește doar o parte din apartamente."
                />
              )
            }
          />
        </div>
      )}
      <EditorSheet
        open={state !== null}
        onClose={editor.close}
        width={560}
        title={
          state?.mode === 'add'
            ? `${kindWord(state.values.kind)} nou`
            : state
              ? `Modifică ${kindWord(state.initial.kind).toLowerCase()}ul „${state.initial.name}”`
              : undefined
        }
        editing={editing && state ? { saving: state.saving, onCancel: editor.close, onSave: () => void editor.save() } : null}
      >
        {state &&
          (ready ? (
            <GroupForm
              values={state.values}
              errors={state.errors}
              apartments={ready.apartments}
              staircases={ready.staircases}
              readOnly={state.readOnly || state.saving}
              onChange={editor.change}
            />
          ) : (
            <p className="apartment-groups-note">Se încarcă apartamentele…</p>
          ))}
      </EditorSheet>
      <Dialog
        open={moving !== null}
        onClose={() => !busy && setMoving(null)}
        title="Mută apartamente în altă arie"
        width={520}
        footer={
          <DialogActions onCancel={() => setMoving(null)} busy={busy} confirmLabel="Mută" confirmDisabled={!moving?.targetId || moving.apartmentIds.length === 0} onConfirm={() => void confirmMove()} />
        }
      >
        {moving && (
          <div className="apartment-groups-form">
            <Field label="Aria în care se mută">
              <Select
                placeholder="Alege aria"
                value={moving.targetId}
                options={all.filter((group) => group.id !== moving.source.id).map((group) => ({ value: group.id, label: `${kindWord(group.kind)} · ${group.name}` }))}
                onChange={(id) => setMoving({ ...moving, targetId: Number(id) })}
              />
            </Field>
            <ApartmentPicker all={sourceMembers} offered={sourceMembers} selected={moving.apartmentIds} onChange={(apartmentIds) => setMoving({ ...moving, apartmentIds })} />
          </div>
        )}
      </Dialog>
      <ConfirmDialog
        open={removing !== null}
        tone="danger"
        busy={busy}
        title={removing ? `Ștergi ${removing.kind === 'section' ? 'tronsonul' : 'grupul'} „${removing.name}”?` : 'Ștergi aria?'}
        message="Liniile de repartizare care îl folosesc ca arie nu vor mai găsi apartamente, iar cheltuiala lor va rămâne nerepartizată."
        confirmLabel="Șterge"
        onConfirm={() => void confirmRemove()}
        onClose={() => setRemoving(null)}
      />
      {editor.discardDialog}
    </Page>
  );
}
