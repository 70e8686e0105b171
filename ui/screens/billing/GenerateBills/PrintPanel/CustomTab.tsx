import { useEffect, useRef, useState } from 'react';
import { handOffPdf, openPdfExternally } from '../../../../core/handOffPdf';
import type { Period } from '../../../../core/WorkPeriod';
import { Badge } from '../../../../kit/Badge';
import { Button } from '../../../../kit/Button';
import { EmptyState } from '../../../../kit/EmptyState';
import { ErrorState } from '../../../../kit/ErrorState';
import { PdfViewer } from '../../../../kit/PdfViewer';
import { SkeletonForm } from '../../../../kit/SkeletonForm';
import { toast } from '../../../../kit/toast';
import { monthText } from '../../../../domain/bills/generationTypes';
import { buildBillsPdf, type BuiltPdf } from '../../../../pdf/buildBillsPdf';
import { customFileName, sizeText } from '../../../../pdf/customPdf';
import { loadLogo } from '../../../../pdf/loadLogo';
import { PDF_LAYOUTS, applyLayout, findLayout, isLayoutActive, layoutSummary } from '../../../../pdf/pdfLayouts';
import { defaultOptions, readOptions, type PdfOptions, type SignRole } from '../../../../pdf/pdfOptions';
import { clearOptions, loadOptions, loadSignatures, saveOptions, saveSignature, type Signatures, type StoredOptions } from '../../../../pdf/printStorage';
import { readSignatureFile } from '../../../../pdf/signatureImage';
import { ChoiceCards } from './ChoiceCards';
import { CustomColumns } from './CustomColumns';
import { CustomOptions } from './CustomOptions';
import { CustomTemplates } from './CustomTemplates';
import { useMonthPrintData, type MonthPrintData } from './useMonthPrintData';

type Variant = 'draft' | 'final';

const VARIANTS = [
  { value: 'draft' as const, label: 'De verificat', description: 'Cu filigran' },
  { value: 'final' as const, label: 'Final', description: 'Fără filigran' },
];
const PREVIEW_DELAY = 350;
const RENDER_FAILED = 'Nu am putut genera PDF-ul.';

/** A layout picked on another tab: the nonce makes picking the same one twice apply it twice. */
export interface LayoutRequest {
  id: string | null;
  nonce: number;
}


interface Preview extends BuiltPdf {
  draft: boolean;
  fileName: string;
}

async function render(loaded: MonthPrintData, options: PdfOptions, draft: boolean, signatures: Signatures): Promise<BuiltPdf> {
  // The logo costs a download: only when the header shows it.
  const logo = options.showLogo ? await loadLogo(loaded.association.logoUrl) : null;
  return buildBillsPdf({ dataset: loaded.dataset, association: loaded.association, options, draft, logo, signatures });
}

const SIGNATURE_UPLOAD_FAILED = 'Nu am putut încărca semnătura';

export function CustomTab({ period, layoutRequest }: { period: Period; layoutRequest: LayoutRequest | null }) {
  const { tenantId, printData: loaded } = useMonthPrintData(period);
  const data = loaded.data;
  const [options, setOptions] = useState<PdfOptions | null>(null);
  const [variant, setVariant] = useState<Variant>('draft');
  const [preview, setPreview] = useState<Preview | null>(null);
  const [failure, setFailure] = useState<string | null>(null);
  const [rendering, setRendering] = useState(false);
  const [busy, setBusy] = useState<'save' | 'open' | null>(null);
  const [signatures, setSignatures] = useState<Signatures>(() => loadSignatures(tenantId));
  const [signatureBusy, setSignatureBusy] = useState<SignRole | null>(null);
  const generation = useRef(0);
  const appliedNonce = useRef<number | null>(null);

  const change = (next: PdfOptions) => {
    setOptions(next);
    saveOptions(tenantId, next as unknown as StoredOptions);
  };

  // The stored options are read once the month is known, since the defaults depend on its categories.
  useEffect(() => {
    if (!data) return;
    let next = readOptions(data.dataset, loadOptions(tenantId));
    const layout = layoutRequest?.id ? findLayout(layoutRequest.id) : undefined;
    if (layoutRequest && appliedNonce.current !== layoutRequest.nonce) {
      appliedNonce.current = layoutRequest.nonce;
      if (layout) {
        next = applyLayout(layout, data.dataset, next);
        saveOptions(tenantId, next as unknown as StoredOptions);
        toast('Format aplicat', layout.name);
      }
    }
    setOptions(next);
  }, [data, tenantId, layoutRequest]);

  const hasRecords = Boolean(data && data.dataset.records.length > 0);
  useEffect(() => {
    if (!data || !options || !hasRecords) return;
    const draft = variant === 'draft';
    const timer = window.setTimeout(() => {
      const mine = ++generation.current;
      setRendering(true);
      render(data, options, draft, signatures).then(
        (built) => {
          if (mine !== generation.current) return;
          setPreview({ ...built, draft, fileName: customFileName(period.year, period.month, draft) });
          setFailure(null);
          setRendering(false);
        },
        (error: unknown) => {
          if (mine !== generation.current) return;
          setFailure(error instanceof Error && error.message !== '' ? error.message : RENDER_FAILED);
          setPreview(null);
          setRendering(false);
        },
      );
    }, PREVIEW_DELAY);
    return () => window.clearTimeout(timer);
  }, [data, options, variant, hasRecords, signatures, period.year, period.month]);

  if (loaded.error) return <ErrorState title="Nu am putut încărca listele lunii" error={loaded.error} onRetry={loaded.restart} />;
  if (!data || !options) return <SkeletonForm rows={6} />;
  if (!hasRecords) {
    return (
      <EmptyState
        icon="document"
        title="Nu există liste generate"
        description={`Pentru ${monthText(period)} nu am găsit liste de plată. Generează listele mai întâi, apoi poți tipări.`}
      />
    );
  }

  const applyChosen = (id: string) => {
    const layout = findLayout(id);
    if (!layout) return;
    change(applyLayout(layout, data.dataset, options));
    toast('Format aplicat', layout.name);
  };
  const reset = () => {
    clearOptions(tenantId);
    setOptions(defaultOptions(data.dataset));
    toast('Opțiuni resetate', 'Am revenit la valorile implicite.');
  };

  const save = async (draft: boolean) => {
    setBusy('save');
    const fileName = customFileName(period.year, period.month, draft);
    try {
      const built = await render(data, options, draft, signatures);
      const result = await handOffPdf(built.bytes, fileName);
      if (result !== 'cancelled') toast('PDF salvat', fileName);
    } catch (error) {
      toast.error(error, 'Nu am putut genera PDF-ul');
    } finally {
      setBusy(null);
    }
  };
  const open = async () => {
    setBusy('open');
    const draft = variant === 'draft';
    try {
      const shown = preview && preview.draft === draft && !rendering ? preview : await render(data, options, draft, signatures);
      await openPdfExternally(shown.bytes, customFileName(period.year, period.month, draft));
    } catch (error) {
      toast.error(error, 'Nu am putut deschide fișierul');
    } finally {
      setBusy(null);
    }
  };

  const uploadSignature = async (role: SignRole, file: File) => {
    setSignatureBusy(role);
    try {
      const saved = saveSignature(tenantId, role, await readSignatureFile(file));
      if (!saved.ok) throw new Error(saved.message);
      setSignatures(loadSignatures(tenantId));
    } catch (error) {
      toast.error(error, SIGNATURE_UPLOAD_FAILED);
    } finally {
      setSignatureBusy(null);
    }
  };
  const clearSignature = (role: SignRole) => {
    const saved = saveSignature(tenantId, role, null);
    if (saved.ok) setSignatures(loadSignatures(tenantId));
    else toast.error(new Error(saved.message), 'Nu am putut șterge semnătura');
  };

  const layoutChoices = PDF_LAYOUTS.map((layout) => {
    const applied = applyLayout(layout, data.dataset, options);
    return { value: layout.id, label: layout.name, description: layoutSummary(applied), aside: <Badge>{layout.tag}</Badge> };
  });
  const active = PDF_LAYOUTS.find((layout) => isLayoutActive(layout, data.dataset, options))?.id ?? '';
  const shownName = customFileName(period.year, period.month, variant === 'draft');

  return (
    <div className="print-official print-custom">
      <div className="print-official__side">
        <section className="print-official__group">
          <h3 className="print-official__heading">Variantă</h3>
          <ChoiceCards label="Variantă" choices={VARIANTS} value={variant} onChange={setVariant} />
        </section>
        <section className="print-official__group">
          <h3 className="print-official__heading">Formate gata făcute</h3>
          <p className="print-official__note">
            Alege un format și previzualizarea se schimbă pe loc. Apoi poți ajusta orice mai jos și salva varianta ta la „Șabloanele mele”.
          </p>
          <ChoiceCards label="Formate gata făcute" choices={layoutChoices} value={active} onChange={applyChosen} />
        </section>
        <CustomTemplates tenantId={tenantId} dataset={data.dataset} options={options} onChange={change} />
        <CustomOptions
          options={options}
          onChange={change}
          signatures={{ images: signatures, busy: signatureBusy, onUpload: (role, file) => void uploadSignature(role, file), onClear: clearSignature }}
        />
        <CustomColumns dataset={data.dataset} options={options} onChange={change} />
        <Button variant="ghost" icon="refresh" onClick={reset}>
          Resetează la implicit
        </Button>
        <p className="print-official__note">Opțiunile se rețin pentru această asociație, pe acest calculator.</p>
      </div>
      <div className="print-official__main">
        <div className="print-official__actions">
          <Button variant="primary" icon="download" disabled={busy !== null} loading={busy === 'save'} onClick={() => void save(variant === 'draft')}>
            {variant === 'draft' ? 'Descarcă de verificat' : 'Descarcă final'}
          </Button>
          <Button icon="document" disabled={busy !== null} loading={busy === 'open'} onClick={() => void open()}>
            Deschide în cititorul de PDF
          </Button>
          {preview && !failure && (
            <span className="print-custom__facts" aria-live="polite">
              {preview.pages} {preview.pages === 1 ? 'pagină' : 'pagini'} · {preview.rows} rânduri · {sizeText(preview.bytes.byteLength)}
            </span>
          )}
        </div>
        {preview && !failure && preview.warnings.length > 0 && (
          <ul className="print-custom__warnings">
            {preview.warnings.map((warning) => (
              <li key={warning}>{warning}</li>
            ))}
          </ul>
        )}
        <div className="print-official__viewer">
          <PdfViewer
            bytes={failure ? null : (preview?.bytes ?? null)}
            loading={!failure && (rendering || !preview)}
            filename={shownName}
            error={failure ? RENDER_FAILED : undefined}
            errorDescription={failure ?? undefined}
          />
        </div>
      </div>
    </div>
  );
}
