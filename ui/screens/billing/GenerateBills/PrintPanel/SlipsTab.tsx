import { useRef, useState } from 'react';
import { handOffPdf } from '../../../../core/handOffPdf';
import type { Period } from '../../../../core/WorkPeriod';
import { Button } from '../../../../kit/Button';
import { EmptyState } from '../../../../kit/EmptyState';
import { ErrorState } from '../../../../kit/ErrorState';
import { PdfViewer } from '../../../../kit/PdfViewer';
import { SkeletonForm } from '../../../../kit/SkeletonForm';
import { toast } from '../../../../kit/toast';
import { monthText } from '../../../../domain/bills/generationTypes';
import { buildSlipsPdf, type BuiltSlips } from '../../../../pdf/buildSlipsPdf';
import { sizeText } from '../../../../pdf/customPdf';
import { loadLogo } from '../../../../pdf/loadLogo';
import { loadPayLinks } from '../../../../pdf/payLinks';
import { loadSlipOptions, saveSlipOptions, type StoredOptions } from '../../../../pdf/printStorage';
import { readSlipOptions, slipFileName, type SlipOptions } from '../../../../pdf/slipOptions';
import { SlipOptionsForm } from './SlipOptionsForm';
import { useMonthPrintData, type MonthPrintData } from './useMonthPrintData';

const RENDER_FAILED = 'Nu am putut genera fluturașele.';
const SAVE_FAILED = 'Nu am putut genera fluturașele';


async function render(loaded: MonthPrintData, options: SlipOptions): Promise<BuiltSlips> {
  const [logo, payLinks] = await Promise.all([loadLogo(loaded.association.logoUrl), loadPayLinks(loaded.dataset)]);
  return buildSlipsPdf({ dataset: loaded.dataset, association: loaded.association, options, logo, payLinks });
}

function messageOf(error: unknown): string {
  return error instanceof Error && error.message !== '' ? error.message : RENDER_FAILED;
}

export function SlipsTab({ period }: { period: Period }) {
  const { tenantId, printData: loaded } = useMonthPrintData(period);
  const data = loaded.data;
  const [options, setOptions] = useState<SlipOptions>(() => readSlipOptions(loadSlipOptions(tenantId)));
  const [preview, setPreview] = useState<BuiltSlips | null>(null);
  const [failure, setFailure] = useState<string | null>(null);
  const [busy, setBusy] = useState<'preview' | 'save' | null>(null);
  const generation = useRef(0);

  if (loaded.error) return <ErrorState title="Nu am putut încărca listele lunii" error={loaded.error} onRetry={loaded.restart} />;
  if (!data) return <SkeletonForm rows={6} />;
  if (data.dataset.records.length === 0) {
    return (
      <EmptyState
        icon="document"
        title="Nu există liste generate"
        description={`Pentru ${monthText(period)} nu am găsit liste de plată. Generează listele mai întâi, apoi poți tipări fluturașele.`}
      />
    );
  }

  const change = (next: SlipOptions) => {
    // The preview showed the old options: it goes, and one still being drawn is dropped.
    generation.current++;
    setPreview(null);
    setFailure(null);
    setBusy((current) => (current === 'preview' ? null : current));
    setOptions(next);
    saveSlipOptions(tenantId, next as unknown as StoredOptions);
  };
  const showPreview = async () => {
    // A newer preview wins over one still being drawn.
    const mine = ++generation.current;
    setBusy('preview');
    try {
      const built = await render(data, options);
      if (mine !== generation.current) return;
      setPreview(built);
      setFailure(null);
    } catch (error) {
      if (mine !== generation.current) return;
      setPreview(null);
      setFailure(messageOf(error));
    } finally {
      if (mine === generation.current) setBusy(null);
    }
  };
  const save = async () => {
    setBusy('save');
    const fileName = slipFileName(period.year, period.month);
    try {
      const built = await render(data, options);
      const result = await handOffPdf(built.bytes, fileName);
      if (result !== 'cancelled') toast('Fluturașe salvate', fileName);
    } catch (error) {
      toast.error(error, SAVE_FAILED);
    } finally {
      setBusy(null);
    }
  };

  const paperless = data.dataset.records.filter((record) => record.paperless).length;
  return (
    <div className="print-official print-slips">
      <div className="print-official__side">
        <SlipOptionsForm options={options} paperless={paperless} onChange={change} />
        <p className="print-official__note">Fiecare fluturaș arată totalul de achitat, scadența și IBAN-ul. Se taie pe linia punctată și se distribuie în cutiile poștale.</p>
      </div>
      <div className="print-official__main">
        <div className="print-official__actions">
          <Button icon="document" disabled={busy !== null} loading={busy === 'preview'} onClick={() => void showPreview()}>
            Previzualizează
          </Button>
          <Button variant="primary" icon="download" disabled={busy !== null} loading={busy === 'save'} onClick={() => void save()}>
            Descarcă fluturașele
          </Button>
          {preview && !failure && (
            <span className="print-custom__facts" aria-live="polite">
              {preview.pages} {preview.pages === 1 ? 'pagină' : 'pagini'} · {preview.slips} {preview.slips === 1 ? 'fluturaș' : 'fluturași'} ·{' '}
              {sizeText(preview.bytes.byteLength)}
            </span>
          )}
        </div>
        <div className="print-official__viewer">
          {preview || failure || busy === 'preview' ? (
            <PdfViewer
              bytes={failure ? null : (preview?.bytes ?? null)}
              loading={!failure && busy === 'preview'}
              filename={slipFileName(period.year, period.month)}
              error={failure ? RENDER_FAILED : undefined}
              errorDescription={failure ?? undefined}
            />
          ) : (
            <EmptyState icon="document" title="Apasă „Previzualizează” ca să vezi fluturașele înainte de tipărire." />
          )}
        </div>
      </div>
    </div>
  );
}
