import { useState } from 'react';
import { formatMoney } from '../../../core/format';
import { pluralRo } from '../../../core/plural';
import { errorMessage } from '../../../core/errorMessage';
import { Badge } from '../../../kit/Badge';
import { Button } from '../../../kit/Button';
import { DialogActions } from '../../../kit/DialogActions';
import { Dialog } from '../../../kit/Dialog';
import { IconButton } from '../../../kit/IconButton';
import { Input } from '../../../kit/Input';
import { Select } from '../../../kit/Select';
import { toast } from '../../../kit/toast';
import { addLine } from '../../../domain/distribution/distributionCalls';
import { toLei, type MonthExpense } from '../../../domain/distribution/distributionTypes';
import type { ReferenceData } from '../../../domain/distribution/referenceData';
import { checkSlices, defaultSlices, MAX_SLICES, MIN_SLICES, percentTotal, slicePayloads, type Slice } from '../../../domain/distribution/splitSlices';

export type SplitDialogProps = {
  expense: MonthExpense;
  amount: number;
  data: ReferenceData;
  onClose: () => void;
  /** Lines were created (all or some): the month reloads. */
  onCreated: () => void;
  /** Runs a write of this screen, so that its own change does not reload the month twice. */
  write: <R>(run: () => Promise<R>) => Promise<R>;
};

export function SplitDialog({ expense, amount, data, onClose, onCreated, write }: SplitDialogProps) {
  const active = data.columns.filter((column) => column.is_active);
  const startColumn = active.find((column) => column.id === expense.category_id)?.id ?? active[0]?.id ?? null;
  const [slices, setSlices] = useState<Slice[]>(() => defaultSlices(startColumn));
  const [tried, setTried] = useState(false);
  const [busy, setBusy] = useState(false);
  const problem = checkSlices(amount, slices);
  const total = percentTotal(slices);
  const areaOptions = [
    { value: 'association', label: 'Toată asociația' },
    ...data.staircases.map((staircase) => ({ value: `staircase:${staircase.id}`, label: staircase.label })),
    ...data.groups.map((group) => ({ value: `${group.kind}:${group.id}`, label: `${group.kind === 'section' ? 'Tronson' : 'Grup'} ${group.name}` })),
  ];
  const setSlice = (index: number, patch: Partial<Slice>) => setSlices(slices.map((slice, at) => (at === index ? { ...slice, ...patch } : slice)));

  const create = async () => {
    setTried(true);
    if (problem !== null || busy) return;
    setBusy(true);
    const payloads = slicePayloads(amount, slices, (id) => data.columns.find((column) => column.id === id)?.method ?? 'per_apartment');
    let created = 0;
    try {
      for (const payload of payloads) {
        await write(() => addLine(expense.id, payload));
        created += 1;
      }
      toast.ok('Factura a fost împărțită', `${created} ${pluralRo(created, 'linie creată', 'linii create', 'de linii create')}`);
      onCreated();
    } catch (error) {
      const already =
        created > 0
          ? ` Primele ${created} ${pluralRo(created, 'linie a fost creată', 'linii au fost create', 'de linii au fost create')} deja; le găsești în listă.`
          : '';
      toast.error(new Error(`${errorMessage(error)}${already}`), 'Nu am putut împărți factura');
      if (created > 0) onCreated();
    } finally {
      setBusy(false);
    }
  };

  return (
    <Dialog
      open
      onClose={busy ? undefined : onClose}
      title="Împarte pe coloane"
      width={640}
      description={`Se împarte suma de ${formatMoney(toLei(amount))} lei în felii procentuale, fiecare pe coloana și aria ei. Ultima felie preia diferența de rotunjire, ca totalul să iasă exact.`}
      footer={
        <DialogActions onCancel={onClose} busy={busy} confirmLabel="Creează liniile" onConfirm={() => void create()} />
      }
    >
      <div className="distribution-split">
        {slices.map((slice, index) => (
          <div key={index} className="distribution-split__row">
            <Select
              size="sm"
              aria-label={`Coloana feliei ${index + 1}`}
              placeholder="Alege coloana"
              value={slice.categoryId}
              options={active.map((column) => ({ value: column.id, label: column.name }))}
              onChange={(id) => setSlice(index, { categoryId: id === '' ? null : Number(id) })}
            />
            <Select size="sm" aria-label={`Aria feliei ${index + 1}`} value={slice.area} options={areaOptions} onChange={(area) => setSlice(index, { area })} />
            <Input
              size="sm"
              numeric
              suffix="%"
              aria-label={`Procentul feliei ${index + 1}`}
              value={slice.percentText}
              onChange={(event) => setSlice(index, { percentText: event.target.value })}
            />
            <IconButton
              size="sm"
              icon="trash"
              label={`Scoate felia ${index + 1}`}
              disabled={slices.length <= MIN_SLICES}
              onClick={() => setSlices(slices.filter((_, at) => at !== index))}
            />
          </div>
        ))}
        <div className="distribution-split__tools">
          <Button size="sm" icon="plus" disabled={slices.length >= MAX_SLICES} onClick={() => setSlices([...slices, { categoryId: startColumn, area: 'association', percentText: '' }])}>
            Adaugă o felie
          </Button>
          <Button size="sm" variant="ghost" onClick={() => setSlices(defaultSlices(startColumn))}>
            20% / 80%
          </Button>
          <Badge tone={Math.abs(total - 100) <= 0.005 ? 'ok' : 'warn'}>Total {String(total).replace('.', ',')}%</Badge>
        </div>
        {tried && problem && <p className="distribution-danger">{problem}</p>}
      </div>
    </Dialog>
  );
}
