import { Skeleton } from './Skeleton';
import './states.css';

export function SkeletonCard({ height }: { height?: number }) {
  return (
    <div className="skeleton-card" style={{ height }} aria-hidden="true">
      <Skeleton w="40%" h={10} />
      <Skeleton w="65%" h={26} />
      <Skeleton w="30%" h={9} />
    </div>
  );
}
