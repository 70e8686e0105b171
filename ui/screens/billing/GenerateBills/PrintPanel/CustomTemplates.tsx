import { useState } from 'react';
import { Button } from '../../../../kit/Button';
import { Field } from '../../../../kit/Field';
import { Input } from '../../../../kit/Input';
import { toast } from '../../../../kit/toast';
import type { BillDataset } from '../../../../pdf/billDataset';
import { readOptions, type PdfOptions } from '../../../../pdf/pdfOptions';
import { loadTemplates, removeTemplate, saveTemplate, type StoredOptions } from '../../../../pdf/printStorage';

interface Props {
  tenantId: string | null;
  dataset: BillDataset;
  options: PdfOptions;
  onChange: (next: PdfOptions) => void;
}

/** The user's own named option sets for this association. */
export function CustomTemplates({ tenantId, dataset, options, onChange }: Props) {
  const [templates, setTemplates] = useState(() => loadTemplates(tenantId));
  const [name, setName] = useState('');
  const [nameError, setNameError] = useState<string | null>(null);

  const save = () => {
    if (name.trim() === '') {
      setNameError('Scrie mai întâi un nume, apoi salvează.');
      toast.warn('Dă un nume șablonului', 'Scrie mai întâi un nume, apoi salvează.');
      return;
    }
    saveTemplate(tenantId, name, options as unknown as StoredOptions);
    setTemplates(loadTemplates(tenantId));
    toast('Șablon salvat', name.trim());
    setName('');
  };

  return (
    <section className="print-official__group">
      <h3 className="print-official__heading">Șabloanele mele</h3>
      {templates.length > 0 && (
        <ul className="print-templates" aria-label="Șabloanele mele">
          {templates.map((template) => (
            <li key={template.name} className="print-templates__row">
              <span className="print-templates__name">{template.name}</span>
              <Button
                size="sm"
                onClick={() => {
                  // Merged over this month's defaults: a template made in another month still fits.
                  onChange(readOptions(dataset, template.options));
                  toast('Șablon încărcat', template.name);
                }}
              >
                Încarcă un șablon
              </Button>
              <Button
                size="sm"
                variant="ghost"
                icon="trash"
                aria-label={`Șterge șablonul ${template.name}`}
                onClick={() => {
                  removeTemplate(tenantId, template.name);
                  setTemplates(loadTemplates(tenantId));
                  toast('Șablon șters', template.name);
                }}
              />
            </li>
          ))}
        </ul>
      )}
      <Field label="Salvează setul curent sub un nume" error={nameError ?? undefined}>
        <Input
          value={name}
          placeholder="ex.: Lista avizier"
          onChange={(event) => {
            setName(event.target.value);
            setNameError(null);
          }}
          onKeyDown={(event) => {
            if (event.key === 'Enter') save();
          }}
        />
      </Field>
      <Button icon="check" onClick={save}>
        Salvează
      </Button>
    </section>
  );
}
