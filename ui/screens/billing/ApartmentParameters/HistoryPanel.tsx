import { formatDecimal } from '../../../core/format';
import { useResource } from '../../../kit/screen/useResource';
import { Spinner } from '../../../kit/Spinner';
import { loadHistory, type HistoryItem } from '../../../domain/parameters/parameterCalls';

const DAY = new Intl.DateTimeFormat('ro-RO', { day: 'numeric', month: 'short', year: 'numeric' });

function shortDate(iso: string): string {
  const date = new Date(`${iso.slice(0, 10)}T00:00:00`);
  return Number.isNaN(date.getTime()) ? iso : DAY.format(date);
}

export function HistoryPanel({ apartment, selectedKey }: { apartment: { id: number; number: string } | null; selectedKey: string | null }) {
  const history = useResource<HistoryItem[] | null>(
    ({ signal }) => (apartment ? loadHistory(apartment.id, signal) : Promise.resolve(null)),
    [apartment?.id],
  );
  return (
    <aside className="parameters-history" aria-label="Istoric parametri">
      <h2 className="parameters-history__title">Istoric parametri{apartment ? ` · Ap. ${apartment.number}` : ''}</h2>
      {!apartment ? (
        <p className="parameters-note">Alege o celulă din grilă ca să vezi când și cu ce a fost schimbată valoarea.</p>
      ) : history.error ? (
        <p className="parameters-danger">Istoricul nu s-a putut încărca.</p>
      ) : history.data === undefined || history.data === null ? (
        <Spinner />
      ) : history.data.length === 0 ? (
        <p className="parameters-note">Apartamentul nu are încă valori înregistrate; grila arată valorile implicite ale asociației.</p>
      ) : (
        <ul className="parameters-history__list">
          {history.data.map((item, index) => (
            <li key={index} className={item.param_key === selectedKey ? 'parameters-history__item is-selected' : 'parameters-history__item'}>
              <span>
                {item.label} {formatDecimal(item.value, 4)} {shortDate(item.valid_from)} → {item.valid_until ? shortDate(item.valid_until) : 'prezent'}
              </span>
              {item.note && <span className="parameters-note">{item.note}</span>}
            </li>
          ))}
        </ul>
      )}
    </aside>
  );
}
