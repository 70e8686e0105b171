import type { ResidentDashboard } from '../../../domain/dashboard/residentRead';

export function ResidentBoard(_props: { board: ResidentDashboard; apartmentId: string | null; refreshes: number }) {
  return <div className="dashboard" />;
}
