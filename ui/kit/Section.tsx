import type { ReactNode } from 'react';
import './layout.css';

export type SectionProps = { title?: ReactNode; children?: ReactNode };

export function Section({ title, children }: SectionProps) {
  return (
    <section className="k-section">
      {title != null && <h3 className="k-section__title">{title}</h3>}
      {children}
    </section>
  );
}
