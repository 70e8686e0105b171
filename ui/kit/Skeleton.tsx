import { RADIUS } from './sizes';
import './states.css';

export type SkeletonProps = { w?: number | string; h?: number | string; radius?: number | string };

export function Skeleton({ w = '100%', h = 12, radius = RADIUS.cell }: SkeletonProps) {
  return <span className="skeleton" aria-hidden="true" style={{ width: w, height: h, borderRadius: radius }} />;
}
