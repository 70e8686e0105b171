import { Skeleton } from './Skeleton';
import { SIZE } from './sizes';
import './states.css';

export function SkeletonForm({ rows = 5 }: { rows?: number }) {
  return (
    <div className="skeleton-form" aria-busy="true">
      {Array.from({ length: rows }, (_, row) => (
        <div key={row} className="skeleton-form__row">
          <Skeleton w={`${18 + (row % 3) * 6}%`} h={9} />
          <Skeleton h={SIZE.field} />
        </div>
      ))}
    </div>
  );
}
