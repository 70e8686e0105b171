import type { CSSProperties } from 'react';
import { SkeletonCard } from './SkeletonCard';
import './layout.css';

export type SkeletonCardsProps = { count?: number; min?: number; height?: number };

export function SkeletonCards({ count = 4, min = 200, height }: SkeletonCardsProps) {
  return (
    <div className="grid" style={{ '--grid-min': `${min}px` } as CSSProperties} aria-busy="true">
      {Array.from({ length: count }, (_, index) => (
        <SkeletonCard key={index} height={height} />
      ))}
    </div>
  );
}
