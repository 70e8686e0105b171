import { useState } from 'react';
import { handOffPdf, openPdfExternally } from '../../../../core/handOffPdf';
import type { Period } from '../../../../core/WorkPeriod';
import { Badge } from '../../../../kit/Badge';
import { Button } from '../../../../kit/Button';
import { PdfViewer } from '../../../../kit/PdfViewer';
import { useResource } from '../../../../kit/screen/useResource';
import { toast } from '../../../../kit/toast';
import {
  OFFICIAL_DOCUMENTS,
  OFFICIAL_NOTE,
  OFFICIAL_VARIANTS,
  loadOfficialPdf,
  officialFileName,
  officialPdfError,
  type OfficialDocument,
  type OfficialVariant,
} from '../../../../domain/bills/officialDocuments';
import { PDF_LAYOUTS, findLayout } from '../../../../pdf/pdfLayouts';
import { ChoiceCards } from './ChoiceCards';

interface Fetched {
  /** What the bytes are of: a save never hands one document's bytes under another's name. */
  fileName: string;
  bytes: Uint8Array;
}

const documentChoices = OFFICIAL_DOCUMENTS.map((document) => ({
  value: document.value,
  label: document.label,
  description: document.description,
  aside: <Badge>{document.layout}</Badge>,
}));

/** The ready-made layouts offered from here: the ones people ask for by name. */
const FEATURED_LAYOUTS = ['kelvorand', 'ostrevia', 'formular-clasic', 'generic-treplinor'].flatMap((id) => findLayout(id) ?? []);

export function OfficialTab({ period, onPickLayout }: { period: Period; onPickLayout: (id: string | null) => void }) {
  const [document, setDocument] = useState<OfficialDocument>('cheltuieli');
  const [variant, setVariant] = useState<OfficialVariant>('draft');
  const [busy, setBusy] = useState<'save' | 'open' | null>(null);
  const fileName = officialFileName(document, variant, period);
  // A new document, variant or month aborts the request still on its way.
  const pdf = useResource<Fetched>(
    async ({ signal }) => ({ fileName, bytes: await loadOfficialPdf(document, variant, period, signal) }),
    [document, variant, period.year, period.month],
  );
  const current = pdf.data && pdf.data.fileName === fileName && !pdf.loading ? pdf.data : null;
  const saveLabel = OFFICIAL_VARIANTS.find((choice) => choice.value === variant)?.saveLabel ?? 'Descarcă';

  const save = async (shown: Fetched) => {
    setBusy('save');
    try {
      const result = await handOffPdf(shown.bytes, shown.fileName);
      if (result !== 'cancelled') toast('PDF salvat', shown.fileName);
    } catch (error) {
      toast.error(error, 'Nu am putut salva fișierul');
    } finally {
      setBusy(null);
    }
  };
  const open = async (shown: Fetched) => {
    setBusy('open');
    try {
      await openPdfExternally(shown.bytes, shown.fileName);
    } catch (error) {
      toast.error(error, 'Nu am putut deschide fișierul');
    } finally {
      setBusy(null);
    }
  };

  return (
    <div className="print-official">
      <div className="print-official__side">
        <section className="print-official__group">
          <h3 className="print-official__heading">Document</h3>
          <ChoiceCards label="Document" choices={documentChoices} value={document} onChange={setDocument} />
        </section>
        <section className="print-official__group">
          <h3 className="print-official__heading">Variantă</h3>
          <ChoiceCards label="Variantă" choices={OFFICIAL_VARIANTS} value={variant} onChange={setVariant} />
        </section>
        <section className="print-official__group">
          <h3 className="print-official__heading">Formate gata făcute</h3>
          <p className="print-official__note">Se deschide „PDF personalizat” cu formatul ales, gata de previzualizat, ajustat și tipărit.</p>
          <div className="print-layouts">
            {FEATURED_LAYOUTS.map((layout) => (
              <button key={layout.id} type="button" className="print-choice" onClick={() => onPickLayout(layout.id)}>
                <span className="print-choice__head">
                  <span className="print-choice__label">{layout.name}</span>
                  <Badge>{layout.tag}</Badge>
                </span>
              </button>
            ))}
          </div>
          <Button variant="ghost" onClick={() => onPickLayout(null)}>
            {`Vezi toate cele ${PDF_LAYOUTS.length} formate`}
          </Button>
        </section>
        <p className="print-official__note">{OFFICIAL_NOTE}</p>
      </div>
      <div className="print-official__main">
        <div className="print-official__actions">
          <Button variant="primary" icon="download" disabled={!current || busy !== null} loading={busy === 'save'} onClick={() => current && void save(current)}>
            {saveLabel}
          </Button>
          <Button icon="document" disabled={!current || busy !== null} loading={busy === 'open'} onClick={() => current && void open(current)}>
            Deschide în cititorul de PDF
          </Button>
          <Button variant="ghost" icon="refresh" disabled={pdf.loading} onClick={pdf.restart}>
            Reîncarcă
          </Button>
        </div>
        <div className="print-official__viewer">
          <PdfViewer
            bytes={pdf.data?.bytes ?? null}
            loading={pdf.loading}
            filename={fileName}
            error={pdf.error ? 'Nu am putut încărca documentul' : undefined}
            errorDescription={pdf.error ? officialPdfError(pdf.error) : undefined}
            onRetry={pdf.restart}
          />
        </div>
      </div>
    </div>
  );
}
