import type { ReactNode } from 'react';
import './layout.css';

export type SectionProps = { title?: ReactNode; children?: ReactNode };

export function Section({ title, children }: SectionProps) {
  return (
    <section className="section">
      {title != null && <h3 className="section__title">{title}</h3>}
      {children}
    </section>
  );
}
