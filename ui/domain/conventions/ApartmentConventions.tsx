import { useState } from 'react';
import { Button } from '../../kit/Button';
import { EmptyState } from '../../kit/EmptyState';
import { ErrorState } from '../../kit/ErrorState';
import { Hint } from '../../kit/Hint';
import { SkeletonCards } from '../../kit/SkeletonCards';
import { StatusPill } from '../../kit/StatusPill';
import { useResource } from '../../kit/screen/useResource';
import { formatDate } from '../../core/dates';
import { listApartmentConventions, listUtilityChoices } from './conventionCalls';
import { periodText, quantityText, ruleDescription, ruleLabel, STATUS_LABELS } from './conventionRules';
import type { Convention } from './conventionTypes';
import { useConventionActions } from './ConventionActions';
import { BulkConventionSheet, type UtilityChoice } from './BulkConventionSheet';
import './conventions.css';

export type ApartmentConventionsProps = {
  apartmentId: number;
  canWrite: boolean;
  onChanged?: () => void;
};

/** One apartment's consumption conventions, with the sheet locked to it. */
export function ApartmentConventions({ apartmentId, canWrite, onChanged }: ApartmentConventionsProps) {
  const conventions = useResource<Convention[]>(({ signal }) => listApartmentConventions(apartmentId, signal), [apartmentId]);
  const utilities = useResource<UtilityChoice[]>(({ signal }) => listUtilityChoices(signal), [], { followDataChanged: false });
  const [adding, setAdding] = useState(false);
  const changed = () => {
    conventions.reload();
    onChanged?.();
  };
  const actions = useConventionActions({ canWrite, onChanged: changed });

  if (conventions.error && conventions.data === undefined)
    return <ErrorState title="Nu am putut încărca convențiile" error={conventions.error} onRetry={conventions.restart} />;
  const list = conventions.data;
  return (
    <div className="apartment-conventions">
      <div className="apartment-conventions__head">
        <Hint>Convenția de consum se facturează doar în lunile fără citire. Citirea reală a lunii are prioritate.</Hint>
        {canWrite && (
          <Button size="sm" icon="plus" disabled={!utilities.data} onClick={() => setAdding(true)}>
            Adaugă
          </Button>
        )}
      </div>
      {list === undefined ? (
        <SkeletonCards count={2} />
      ) : list.length === 0 ? (
        <EmptyState compact icon="meter" title="Nicio convenție de consum" description="Apartamentul e facturat doar pe citirile contoarelor." />
      ) : (
        <ul className="apartment-conventions__list" aria-label="Convențiile apartamentului">
          {list.map((convention) => (
            <li key={convention.id} className="apartment-conventions__item">
              <div className="apartment-conventions__title">
                <strong>{convention.utility.name}</strong>
                <StatusPill size="sm" tone={STATUS_LABELS[convention.status].tone}>
                  {STATUS_LABELS[convention.status].label}
                </StatusPill>
              </div>
              <div>
                {ruleLabel(convention)}: {ruleDescription(convention)}
                {convention.referenceQuantity !== null && ` · luna curentă ${quantityText(convention.referenceQuantity)} ${convention.utility.unit}`}
              </div>
              <div className="apartment-conventions__meta">
                <span>{periodText(convention)}</span>
                {convention.approvedBy && (
                  <span>
                    Aprobat: {convention.approvedBy}
                    {convention.approvedAt && ` (${formatDate(convention.approvedAt)})`}
                  </span>
                )}
                {convention.createdByName && <span>Introdusă de {convention.createdByName}</span>}
              </div>
              {convention.reason && <div className="apartment-conventions__reason">{convention.reason}</div>}
              {canWrite && (
                <div className="apartment-conventions__actions">
                  <Button size="sm" variant="ghost" onClick={() => actions.edit(convention)}>
                    Modifică
                  </Button>
                  {convention.status !== 'ended' && (
                    <Button size="sm" variant="ghost" onClick={() => actions.end(convention)}>
                      Încheie
                    </Button>
                  )}
                  <Button size="sm" variant="ghost" onClick={() => actions.remove(convention)}>
                    Șterge
                  </Button>
                </div>
              )}
            </li>
          ))}
        </ul>
      )}
      {actions.view}
      <BulkConventionSheet
        open={adding}
        onClose={() => setAdding(false)}
        onCreated={changed}
        apartments={[]}
        utilities={utilities.data ?? []}
        lockedApartmentId={apartmentId}
      />
    </div>
  );
}
