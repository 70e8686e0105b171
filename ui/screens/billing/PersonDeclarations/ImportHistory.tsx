import { ErrorState } from '../../../kit/ErrorState';
import { useResource } from '../../../kit/screen/useResource';
import { formatDate, periodLabel } from '../../../core/dates';
import { loadImportHistory, SOURCE_LABELS, type ImportSource } from '../../../domain/declarations/declarationCalls';

/** The imports made before, newest first. */
export function ImportHistory() {
  const history = useResource<Awaited<ReturnType<typeof loadImportHistory>>>(({ signal }) => loadImportHistory(signal), []);
  if (history.loading && !history.data) return <p className="import-wizard__message" role="status">Se încarcă istoricul…</p>;
  if (history.error) return <ErrorState compact title="Istoricul nu a putut fi încărcat" error={history.error} onRetry={history.reload} />;
  const records = history.data ?? [];
  if (records.length === 0) return <p className="import-wizard__message">Niciun import încă.</p>;
  return (
    <div className="import-wizard__rows">
      <table aria-label="Istoric importuri">
        <thead>
          <tr>
            <th>Data</th>
            <th>Sursa</th>
            <th>Fișier</th>
            <th>Perioada</th>
            <th>Rânduri</th>
            <th>Aplicate</th>
            <th>Locatari adăugați</th>
            <th>Eșuate</th>
          </tr>
        </thead>
        <tbody>
          {records.map((record) => (
            <tr key={record.id}>
              <td>{formatDate(record.created_at)}</td>
              <td>{SOURCE_LABELS[record.source as ImportSource] ?? record.source}</td>
              <td>{record.file_name}</td>
              <td>{periodLabel(record.year, record.month)}</td>
              <td>{record.rows}</td>
              <td>{record.applied}</td>
              <td>{record.residents_added}</td>
              <td>{record.failed}</td>
            </tr>
          ))}
        </tbody>
      </table>
    </div>
  );
}
