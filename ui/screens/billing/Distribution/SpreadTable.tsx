import { countLabel } from '../../../core/plural';
import { formatMoney } from '../../../core/format';
import { Badge } from '../../../kit/Badge';
import { toLei } from '../../../domain/distribution/distributionTypes';
import type { Spread } from '../../../domain/distribution/spread';

/** The per-apartment amounts of a preview. */
export function SpreadTable({ spread, note = true, areas }: { spread: Spread; note?: boolean; areas?: ReadonlyMap<number, string> }) {
  return (
    <div className="distribution-spread">
      {spread.estimate && <Badge tone="warn">estimare pe consum</Badge>}
      <div className="distribution-spread__scroll">
        <table className="distribution-spread__table" aria-label="Sumele pe apartamente">
          <thead>
            <tr>
              <th>Apartament</th>
              <th>Baza de calcul</th>
              <th className="is-number">Sumă</th>
            </tr>
          </thead>
          <tbody>
            {spread.shares.map((share) => (
              <tr key={share.apartmentId}>
                <td>
                  {share.number}
                  {areas?.has(share.apartmentId) && <span className="distribution-dim"> · {areas.get(share.apartmentId)}</span>}
                </td>
                <td className="distribution-dim">{share.basis}</td>
                <td className="is-number">{formatMoney(toLei(share.amount))}</td>
              </tr>
            ))}
          </tbody>
          <tfoot>
            <tr>
              <td colSpan={2}>Total</td>
              <td className="is-number">{formatMoney(toLei(spread.allocated))}</td>
            </tr>
          </tfoot>
        </table>
      </div>
      {note && (
        <p className="distribution-note">
          {countLabel(spread.apartmentCount, 'apartament', 'apartamente')} · calculat acum, din /distribution-lines/preview. Serverul nu păstrează
          sumele pe apartament până la generarea listelor.
        </p>
      )}
    </div>
  );
}
