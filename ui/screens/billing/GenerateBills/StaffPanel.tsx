import { useNavigate } from 'react-router-dom';
import { formatMoney } from '../../../core/format';
import { Button } from '../../../kit/Button';
import { InlineNote } from '../../../kit/InlineNote';
import { Panel } from '../../../kit/Panel';
import type { StaffCosts } from '../../../domain/bills/staffCosts';
import { toLei } from '../../../domain/distribution/distributionTypes';

const lei = (bani: number) => formatMoney(toLei(bani));

export function StaffPanel({ costs }: { costs: StaffCosts }) {
  const navigate = useNavigate();
  return (
    <Panel title="Personal în lista lunii" subtitle="Brut plus contribuția angajatorului. Previzualizarea pe apartamente nu include încă aceste sume.">
      <div className="generate-bills-staff">
        <table className="generate-bills-staff__table" aria-label="Personal în lista lunii">
          <thead>
            <tr>
              <th>Nume</th>
              <th className="is-number">Brut</th>
              <th className="is-number">CAM 2,25%</th>
              <th>În listă</th>
              <th className="is-number">Total, lei</th>
            </tr>
          </thead>
          <tbody>
            {costs.rows.map((row) => (
              <tr key={row.id}>
                <td>{row.name}</td>
                <td className="is-number">{lei(row.gross)}</td>
                <td className="is-number">{lei(row.contribution)}</td>
                <td>{row.fromPayroll ? 'din statul lunii' : 'salariu din contract'}</td>
                <td className="is-number">{lei(row.total)}</td>
              </tr>
            ))}
          </tbody>
          <tfoot>
            <tr>
              <td>Total</td>
              <td className="is-number">{lei(costs.gross)}</td>
              <td className="is-number">{lei(costs.contribution)}</td>
              <td />
              <td className="is-number">{lei(costs.total)}</td>
            </tr>
          </tfoot>
        </table>
        {costs.missingPayroll && (
          <InlineNote>
            <span className="generate-bills-staff__note">
              <span>
                {costs.hasPayroll
                  ? 'Unii angajați încă folosesc salariul din contract. Regenerează statul ca să intre pontajul.'
                  : 'Generează statul de plată înainte de liste, ca suma să țină cont de pontaj.'}{' '}
                Concediul fără plată și absențele scad brutul după salvarea pontajului și regenerarea statului.
              </span>
              <Button size="sm" variant="ghost" onClick={() => navigate('/admin/employees?tab=payroll')}>
                Deschide statul
              </Button>
            </span>
          </InlineNote>
        )}
      </div>
    </Panel>
  );
}
