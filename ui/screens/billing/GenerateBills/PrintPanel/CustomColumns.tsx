import { useMemo } from 'react';
import { Checkbox } from '../../../../kit/Checkbox';
import { Field } from '../../../../kit/Field';
import { IconButton } from '../../../../kit/IconButton';
import { Input } from '../../../../kit/Input';
import { Segmented } from '../../../../kit/Segmented';
import type { BillDataset } from '../../../../pdf/billDataset';
import { columnRows, moveColumn, toggleEmphasis } from '../../../../pdf/customPdf';
import { columnCatalogue } from '../../../../pdf/pdfColumns';
import type { PdfOptions } from '../../../../pdf/pdfOptions';

export function CustomColumns({ dataset, options, onChange }: { dataset: BillDataset; options: PdfOptions; onChange: (next: PdfOptions) => void }) {
  const catalogue = useMemo(() => columnCatalogue(dataset), [dataset]);
  const rows = columnRows(options.columns, [...catalogue.keys()]);
  const set = <K extends keyof PdfOptions>(key: K, value: PdfOptions[K]) => onChange({ ...options, [key]: value });
  const chosen = rows.filter((row) => row.on).map((row) => row.key);

  return (
    <section className="print-official__group">
      <h3 className="print-official__heading">Coloane</h3>
      <Field label="Antete">
        <Segmented
          ariaLabel="Antete"
          options={[
            { value: 'full', label: 'Complete' },
            { value: 'short', label: 'Abreviate' },
          ]}
          value={options.headerStyle}
          onChange={(value) => set('headerStyle', value)}
        />
      </Field>
      <Checkbox label="Ascunde coloanele fără nicio sumă" checked={options.hideEmptyColumns} onChange={(checked) => set('hideEmptyColumns', checked)} />
      <p className="print-official__note">Scrie în câmp o denumire proprie pentru antet; lăsat gol, rămâne cea implicită.</p>
      <p className="print-official__note">Butonul „B” evidențiază coloana: cifrele ei apar îngroșate, pe fond colorat.</p>
      <ul className="print-columns" aria-label="Coloane">
        {rows.map(({ key, on }, index) => {
          const column = catalogue.get(key);
          if (!column) return null;
          return (
            <li key={key} className="print-columns__row">
              <Checkbox
                ariaLabel={column.label}
                checked={on}
                onChange={(checked) => set('columns', checked ? [...chosen, key] : chosen.filter((item) => item !== key))}
              />
              <Input
                size="sm"
                aria-label={`Antet pentru ${column.label}`}
                placeholder={options.headerStyle === 'short' ? column.short : column.label}
                value={options.labels[key] ?? ''}
                onChange={(event) => set('labels', { ...options.labels, [key]: event.target.value })}
              />
              <IconButton
                icon="bold"
                label={`Evidențiază coloana ${column.label}`}
                size="sm"
                active={options.emphasizeColumns.includes(key)}
                disabled={!on}
                onClick={() => set('emphasizeColumns', toggleEmphasis(options.emphasizeColumns, key))}
              />
              <IconButton icon="chevron-up" label="Mută mai sus" size="sm" disabled={!on || index === 0} onClick={() => set('columns', moveColumn(chosen, key, -1))} />
              <IconButton icon="chevron-down" label="Mută mai jos" size="sm" disabled={!on || index === chosen.length - 1} onClick={() => set('columns', moveColumn(chosen, key, 1))} />
            </li>
          );
        })}
      </ul>
    </section>
  );
}
