import { useState, type ReactNode } from 'react';
import { Checkbox } from '../../../../kit/Checkbox';
import { Field } from '../../../../kit/Field';
import { Input } from '../../../../kit/Input';
import { Segmented } from '../../../../kit/Segmented';
import { Select } from '../../../../kit/Select';
import { FONT_SIZE_RANGE, MARGIN_RANGE, acceptedNumber } from '../../../../pdf/customPdf';
import type { PdfOptions, SignRole } from '../../../../pdf/pdfOptions';
import type { Signatures } from '../../../../pdf/printStorage';
import { SignatureImage } from './SignatureImage';

type Change = (next: PdfOptions) => void;

const FONTS = [
  { value: 'inter', label: 'Inter (fără serife)' },
  { value: 'serif', label: 'Noto Serif (cu serife)' },
  { value: 'mono', label: 'Roboto Mono (cifre egale)' },
];
const SIZES = [
  { value: '7', label: 'Mic' },
  { value: '8.5', label: 'Normal' },
  { value: '10.5', label: 'Mare' },
];
const NUMBER_FORMATS = [
  { value: 'ro', label: '1.234,56' },
  { value: 'en', label: '1,234.56' },
  { value: 'plain', label: '1234,56' },
];
const GROUPINGS = [
  { value: 'none', label: 'Fără grupare' },
  { value: 'staircase', label: 'Pe scări' },
  { value: 'building', label: 'Pe blocuri' },
];
const SORTS = [
  { value: 'apartment', label: 'După număr apartament' },
  { value: 'owner', label: 'După proprietar' },
  { value: 'total', label: 'După total de plată' },
  { value: 'remaining', label: 'După rest de plată' },
];
const GRIDS = [
  { value: 'none', label: 'Fără linii' },
  { value: 'rows', label: 'Linii între rânduri' },
  { value: 'all', label: 'Grilă completă' },
];

const SIGNATURES: readonly { role: SignRole; flag: 'signAdministrator' | 'signPresident' | 'signCensor'; label: string }[] = [
  { role: 'administrator', flag: 'signAdministrator', label: 'Semnătură administrator' },
  { role: 'president', flag: 'signPresident', label: 'Semnătură președinte' },
  { role: 'censor', flag: 'signCensor', label: 'Semnătură cenzor' },
];

function pick<V extends string>(choices: readonly { value: string }[], value: string): V | null {
  return choices.some((choice) => choice.value === value) ? (value as V) : null;
}

/**
 * A typed number kept as typed while it is outside its range, so the user can finish typing; only an accepted
 * value reaches the options, and leaving the field shows the value in force again.
 */
function RangeField({ label, value, range, unit, onAccept }: { label: string; value: number; range: { min: number; max: number }; unit?: string; onAccept: (value: number) => void }) {
  const [typed, setTyped] = useState<string | null>(null);
  const shown = typed ?? String(value).replace('.', ',');
  const rejected = typed !== null && acceptedNumber(typed, range) === null;
  return (
    <Field label={label} error={rejected ? `Se acceptă valori între ${range.min} și ${range.max}${unit ?? ''}.` : undefined}>
      <Input
        numeric
        inputMode="decimal"
        value={shown}
        onChange={(event) => {
          setTyped(event.target.value);
          const accepted = acceptedNumber(event.target.value, range);
          if (accepted !== null) onAccept(accepted);
        }}
        onBlur={() => setTyped(null)}
      />
    </Field>
  );
}

function Group({ title, children }: { title: string; children: ReactNode }) {
  return (
    <section className="print-official__group">
      <h3 className="print-official__heading">{title}</h3>
      {children}
    </section>
  );
}

/** The scanned images, kept apart from the options: they are stored per role, not in templates. */
export interface SignatureControls {
  images: Signatures;
  busy: SignRole | null;
  onUpload: (role: SignRole, file: File) => void;
  onClear: (role: SignRole) => void;
}

export function CustomOptions({ options, onChange, signatures }: { options: PdfOptions; onChange: Change; signatures: SignatureControls }) {
  const set = <K extends keyof PdfOptions>(key: K, value: PdfOptions[K]) => onChange({ ...options, [key]: value });
  const sizeChoice = SIZES.find((size) => Number(size.value) === options.fontSize)?.value ?? null;

  return (
    <>
      <Group title="Hârtie">
        <Field label="Format">
          <Segmented ariaLabel="Format" options={[{ value: 'a4', label: 'A4' }, { value: 'a3', label: 'A3' }]} value={options.paper} onChange={(value) => set('paper', value)} />
        </Field>
        <Field label="Orientare">
          <Segmented
            ariaLabel="Orientare"
            options={[
              { value: 'portrait', label: 'Portret' },
              { value: 'landscape', label: 'Peisaj' },
            ]}
            value={options.orientation}
            onChange={(value) => set('orientation', value)}
          />
        </Field>
        <RangeField label="Margini (mm)" value={options.margin} range={MARGIN_RANGE} unit=" mm" onAccept={(value) => set('margin', value)} />
      </Group>

      <Group title="Text">
        <Field label="Font">
          <Select options={FONTS} value={options.font} onChange={(value) => { const font = pick<PdfOptions['font']>(FONTS, value); if (font) set('font', font); }} />
        </Field>
        <Field label="Mărime text">
          <Select options={SIZES} value={sizeChoice} placeholder="Altă mărime" onChange={(value) => set('fontSize', Number(value))} />
        </Field>
        <RangeField label="Mărime (puncte)" value={options.fontSize} range={FONT_SIZE_RANGE} onAccept={(value) => set('fontSize', value)} />
        <Field label="Culoare de accent" hint="Portocaliul asociației e implicit; alege altă culoare ca să se potrivească cu antetul tău.">
          <Input type="color" value={`#${options.accent}`} onChange={(event) => set('accent', event.target.value.replace('#', '').toUpperCase())} />
        </Field>
        <Checkbox label="Titlu și nume bold" checked={options.boldTitle} onChange={(checked) => set('boldTitle', checked)} />
        <Checkbox label="Antet bold" checked={options.boldHeader} onChange={(checked) => set('boldHeader', checked)} />
        <Checkbox label="Totaluri bold" checked={options.boldTotals} onChange={(checked) => set('boldTotals', checked)} />
        <Field label="Format numere">
          <Select options={NUMBER_FORMATS} value={options.numberFormat} onChange={(value) => { const format = pick<PdfOptions['numberFormat']>(NUMBER_FORMATS, value); if (format) set('numberFormat', format); }} />
        </Field>
        <Field label="Zecimale">
          <Segmented ariaLabel="Zecimale" options={[{ value: '2', label: '2' }, { value: '0', label: 'Fără' }]} value={String(options.decimals) as '0' | '2'} onChange={(value) => set('decimals', value === '0' ? 0 : 2)} />
        </Field>
        <Field label="Aliniere numere">
          <Segmented
            ariaLabel="Aliniere numere"
            options={[
              { value: 'right', label: 'La dreapta' },
              { value: 'center', label: 'La mijloc' },
            ]}
            value={options.numAlign}
            onChange={(value) => set('numAlign', value)}
          />
        </Field>
        <Checkbox label="Zero apare ca liniuță (–)" checked={options.zeroAsDash} onChange={(checked) => set('zeroAsDash', checked)} />
      </Group>

      <Group title="Rânduri">
        <Field label="Grupează">
          <Select options={GROUPINGS} value={options.groupBy} onChange={(value) => { const groupBy = pick<PdfOptions['groupBy']>(GROUPINGS, value); if (groupBy) set('groupBy', groupBy); }} />
        </Field>
        <Checkbox label="Pagină nouă pentru fiecare grup" checked={options.pageBreakPerGroup} onChange={(checked) => set('pageBreakPerGroup', checked)} />
        <Checkbox label="Antet complet pe fiecare pagină de grup" checked={options.groupPageHeader} onChange={(checked) => set('groupPageHeader', checked)} />
        <Checkbox label="Subtotal la fiecare grup" checked={options.groupSubtotals} onChange={(checked) => set('groupSubtotals', checked)} />
        <Field label="Ordine">
          <Select options={SORTS} value={options.sort} onChange={(value) => { const sort = pick<PdfOptions['sort']>(SORTS, value); if (sort) set('sort', sort); }} />
        </Field>
        <Checkbox label="Descrescător" checked={options.sortDesc} onChange={(checked) => set('sortDesc', checked)} />
        <Field label="Linii">
          <Select options={GRIDS} value={options.grid} onChange={(value) => { const grid = pick<PdfOptions['grid']>(GRIDS, value); if (grid) set('grid', grid); }} />
        </Field>
        <Checkbox label="Rânduri alternate (umbrire)" checked={options.zebra} onChange={(checked) => set('zebra', checked)} />
        <Checkbox label="Fără fundaluri colorate (alb-negru)" checked={options.noFills} onChange={(checked) => set('noFills', checked)} />
        <Checkbox label="Rând de total general" checked={options.totalsRow} onChange={(checked) => set('totalsRow', checked)} />
        <Checkbox label="Ascunde apartamentele cu total zero" checked={options.hideZero} onChange={(checked) => set('hideZero', checked)} />
        <Checkbox label="Doar apartamentele cu rest de plată" checked={options.onlyDebt} onChange={(checked) => set('onlyDebt', checked)} />
      </Group>

      <Group title="Antet și subsol">
        <Field label="Titlu">
          <Input value={options.title} placeholder="Listă de plată" onChange={(event) => set('title', event.target.value)} />
        </Field>
        <Field label="Subtitlu">
          <Input value={options.subtitle} placeholder="ex.: Termen de plată — 25 ale lunii" onChange={(event) => set('subtitle', event.target.value)} />
        </Field>
        <Checkbox label="Datele asociației în antet" checked={options.showAssociation} onChange={(checked) => set('showAssociation', checked)} />
        <Checkbox label="CIF" disabled={!options.showAssociation} checked={options.showCif} onChange={(checked) => set('showCif', checked)} />
        <Checkbox label="Adresa" disabled={!options.showAssociation} checked={options.showAddress} onChange={(checked) => set('showAddress', checked)} />
        <Checkbox label="IBAN și banca" disabled={!options.showAssociation} checked={options.showBank} onChange={(checked) => set('showBank', checked)} />
        <Checkbox label="Sigla asociației" checked={options.showLogo} onChange={(checked) => set('showLogo', checked)} />
        <Field label="Titlul">
          <Segmented
            ariaLabel="Titlul"
            options={[
              { value: 'standard', label: 'La dreapta' },
              { value: 'centered', label: 'La mijloc' },
            ]}
            value={options.headerLayout}
            onChange={(value) => set('headerLayout', value)}
          />
        </Field>
        <Checkbox label="Data afișării și scadența" checked={options.showDates} onChange={(checked) => set('showDates', checked)} />
        <Checkbox label="Antet scurt pe paginile următoare" checked={options.repeatTitle} onChange={(checked) => set('repeatTitle', checked)} />
        <Field label="Text în subsol">
          <Input value={options.footerText} placeholder="ex.: Program casierie: luni–vineri 9–17" onChange={(event) => set('footerText', event.target.value)} />
        </Field>
        <Field label="Notă sub tabel">
          <Input value={options.note} placeholder="ex.: Plata se poate face și prin transfer bancar." onChange={(event) => set('note', event.target.value)} />
        </Field>
        <Checkbox label="Numerotarea paginilor" checked={options.pageNumbers} onChange={(checked) => set('pageNumbers', checked)} />
        <Checkbox label="Data și ora generării" checked={options.showGenerated} onChange={(checked) => set('showGenerated', checked)} />
      </Group>

      <Group title="Filigran și semnături">
        <Checkbox label="Filigran pe varianta „de verificat”" checked={options.watermark} onChange={(checked) => set('watermark', checked)} />
        <Field label="Text filigran">
          <Input value={options.watermarkText} placeholder="DE VERIFICAT" onChange={(event) => set('watermarkText', event.target.value)} />
        </Field>
        {SIGNATURES.map(({ role, flag, label }) => (
          <div key={role} className="print-official__group" role="group" aria-label={label}>
            <Checkbox label={label} checked={options[flag]} onChange={(checked) => set(flag, checked)} />
            <Input
              aria-label={`${label}: nume tipărit`}
              placeholder="Nume tipărit sub linie (opțional)"
              value={options.signers[role]?.name ?? ''}
              onChange={(event) => set('signers', { ...options.signers, [role]: { ...options.signers[role], name: event.target.value } })}
            />
            <SignatureImage
              label={label}
              image={signatures.images[role]}
              busy={signatures.busy === role}
              onUpload={(file) => signatures.onUpload(role, file)}
              onClear={() => signatures.onClear(role)}
            />
          </div>
        ))}
        <p className="print-official__note">Semnătura scanată (PNG/JPG), reținută pe acest calculator și aplicată pe documentele generate.</p>
        <Checkbox label="Proces-verbal de afișare la final" checked={options.postingRecord} onChange={(checked) => set('postingRecord', checked)} />
      </Group>
    </>
  );
}
