import { Checkbox } from '../../../../kit/Checkbox';
import { Field } from '../../../../kit/Field';
import { Input } from '../../../../kit/Input';
import { Select } from '../../../../kit/Select';
import type { SlipOptions, SlipSort } from '../../../../pdf/slipOptions';
import { ChoiceCards } from './ChoiceCards';

const SORTS: { value: SlipSort; label: string }[] = [
  { value: 'apartment', label: 'După număr apartament' },
  { value: 'owner', label: 'După proprietar' },
  { value: 'total', label: 'După total de plată' },
  { value: 'remaining', label: 'După rest de plată' },
];
const LAYOUTS = [
  { value: 'classic' as const, label: 'Fluturaș', description: 'Două sau unul pe pagina A4, cu linie punctată de tăiere' },
  { value: 'individual' as const, label: 'Situație individuală', description: 'O pagină A4 pe apartament, cu servicii și facturi' },
];
const PER_PAGE = [
  { value: '2' as const, label: '2 pe pagină', description: 'Economic: două fluturașe pe o foaie A4' },
  { value: '1' as const, label: '1 pe pagină', description: 'Un fluturaș pe foaia A4, cu mai mult loc pentru poziții' },
];
const SIZES = [
  { value: '0.9', label: 'Mic' },
  { value: '1', label: 'Normal' },
  { value: '1.15', label: 'Mare' },
];

export function SlipOptionsForm({ options, paperless, onChange }: { options: SlipOptions; paperless: number; onChange: (next: SlipOptions) => void }) {
  const set = <K extends keyof SlipOptions>(key: K, value: SlipOptions[K]) => onChange({ ...options, [key]: value });
  const size = SIZES.find((choice) => Number(choice.value) === options.fontSize)?.value ?? null;
  return (
    <>
      <section className="print-official__group">
        <h3 className="print-official__heading">Format</h3>
        <ChoiceCards label="Format" choices={LAYOUTS} value={options.layout} onChange={(value) => set('layout', value)} />
      </section>
      {options.layout === 'classic' && (
        <section className="print-official__group">
          <h3 className="print-official__heading">Pe pagină</h3>
          <ChoiceCards label="Pe pagină" choices={PER_PAGE} value={options.perPage === 1 ? '1' : '2'} onChange={(value) => set('perPage', value === '1' ? 1 : 2)} />
        </section>
      )}
      <section className="print-official__group">
        <h3 className="print-official__heading">Apartamente</h3>
        <Field label="Ordine">
          <Select
            options={SORTS}
            value={options.sort}
            onChange={(value) => {
              const sort = SORTS.find((choice) => choice.value === value)?.value;
              if (sort) set('sort', sort);
            }}
          />
        </Field>
        <Checkbox label="Descrescător" checked={options.sortDesc} onChange={(checked) => set('sortDesc', checked)} />
        <Checkbox label="Doar apartamentele cu rest de plată" checked={options.onlyDebt} onChange={(checked) => set('onlyDebt', checked)} />
        <Checkbox label="Ascunde apartamentele cu total zero" checked={options.hideZero} onChange={(checked) => set('hideZero', checked)} />
        <Checkbox
          label={`Include și apartamentele fără hârtie (${paperless})`}
          hint={paperless === 0 ? undefined : paperless === 1 ? '1 apartament a ales fluturașul doar online.' : `${paperless} apartamente au ales fluturașul doar online.`}
          checked={options.includePaperless}
          onChange={(checked) => set('includePaperless', checked)}
        />
      </section>
      <section className="print-official__group">
        <h3 className="print-official__heading">Text</h3>
        <Field label="Mărime text">
          <Select options={SIZES} value={size} placeholder="Altă mărime" onChange={(value) => set('fontSize', Number(value))} />
        </Field>
        <Field label="Culoare de accent">
          <Input type="color" value={`#${options.accent}`} onChange={(event) => set('accent', event.target.value.replace('#', '').toUpperCase())} />
        </Field>
        <Checkbox label="Titlu bold" checked={options.boldTitle} onChange={(checked) => set('boldTitle', checked)} />
        <Checkbox label="Total bold" checked={options.boldTotal} onChange={(checked) => set('boldTotal', checked)} />
      </section>
    </>
  );
}
