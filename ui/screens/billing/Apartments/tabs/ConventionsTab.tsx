import { useModuleAccess } from '../../../../core/useModuleAccess';
import { ApartmentConventions } from '../../../../domain/conventions/ApartmentConventions';

export type ConventionsTabProps = {
  unitId: number;
  onChanged: () => void;
};

/** The apartment's consumption conventions; writing them takes the billing configuration permission. */
export function ConventionsTab({ unitId, onChanged }: ConventionsTabProps) {
  const { canWrite, can } = useModuleAccess('consumuri');
  return <ApartmentConventions apartmentId={unitId} canWrite={canWrite && can('billing.configure')} onChanged={onChanged} />;
}
