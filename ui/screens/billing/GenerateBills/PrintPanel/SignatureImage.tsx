import { Button } from '../../../../kit/Button';
import { FilePickButton } from '../../../../kit/FilePickButton';
import { SIGNATURE_ACCEPT } from '../../../../pdf/signatureImage';

/** One role's scanned signature: a thumbnail or the note that there is none, with upload and removal. */
export function SignatureImage({
  label,
  image,
  busy,
  onUpload,
  onClear,
}: {
  label: string;
  image: string | undefined;
  busy: boolean;
  onUpload: (file: File) => void;
  onClear: () => void;
}) {
  return (
    <div className="print-signature">
      {image ? (
        <img className="print-signature__image" src={image} alt={`${label}: imagine încărcată`} />
      ) : (
        <span className="print-signature__none">nicio semnătură încărcată</span>
      )}
      <div className="print-signature__actions">
        <FilePickButton size="sm" icon="upload" accept={SIGNATURE_ACCEPT} loading={busy} onPick={onUpload}>
          Încarcă semnătura
        </FilePickButton>
        {image && (
          <Button size="sm" variant="ghost" icon="trash" disabled={busy} onClick={onClear}>
            Șterge
          </Button>
        )}
      </div>
    </div>
  );
}
