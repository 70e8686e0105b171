import type { CSSProperties, ReactNode } from 'react';
import { cx } from './cx';
import { toneColor, type Tone } from './tone';
import './charts.css';

// Charts drawn with HTML boxes and a little SVG in the kit's own colours: the themes (dark, high contrast) reach
// them through the same tokens as every other control, and no chart library weighs on the bundle.

const percent = (value: number, top: number) => `${Math.max(0, Math.min(100, (value / top) * 100))}%`;

export interface PairedBarsDatum {
  key: string;
  label: string;
  first: number;
  second: number;
  /** Text for the pair's tooltip and for screen readers. */
  description: string;
}

export type PairedBarsProps = {
  data: readonly PairedBarsDatum[];
  /** Names of the two series, for the legend. */
  legend: [ReactNode, ReactNode];
  label: string;
  height?: number;
};

/** Two bars per period on one scale whose top is the largest value (at least 1), with gridlines at each quarter. */
export function PairedBars({ data, legend, label, height = 180 }: PairedBarsProps) {
  const top = Math.max(1, ...data.flatMap((datum) => [datum.first, datum.second]));
  return (
    <figure className="chart" aria-label={label}>
      <div className="paired-bars" style={{ height } as CSSProperties} role="list">
        {[0.25, 0.5, 0.75, 1].map((line) => (
          <span key={line} className="paired-bars__grid" style={{ bottom: `${line * 100}%` }} aria-hidden="true" />
        ))}
        {data.map((datum) => (
          <div key={datum.key} className="paired-bars__slot" role="listitem" title={datum.description} aria-label={datum.description}>
            <span className="paired-bars__bar paired-bars__bar--first" style={{ height: percent(datum.first, top) }} />
            <span className="paired-bars__bar paired-bars__bar--second" style={{ height: percent(datum.second, top) }} />
          </div>
        ))}
      </div>
      <div className="paired-bars__labels" aria-hidden="true">
        {data.map((datum) => (
          <span key={datum.key}>{datum.label}</span>
        ))}
      </div>
      <figcaption className="chart-legend">
        <span className="chart-legend__item">
          <span className="chart-legend__swatch chart-legend__swatch--first" aria-hidden="true" />
          {legend[0]}
        </span>
        <span className="chart-legend__item">
          <span className="chart-legend__swatch chart-legend__swatch--second" aria-hidden="true" />
          {legend[1]}
        </span>
      </figcaption>
    </figure>
  );
}

export interface BarListItem {
  key: string;
  label: ReactNode;
  value: ReactNode;
  /** 0–100; null draws no bar. */
  fill: number | null;
  tone?: Tone;
  hint?: ReactNode;
}

/** Labelled horizontal bars, one a row. */
export function BarList({ items }: { items: readonly BarListItem[] }) {
  return (
    <ul className="bar-list">
      {items.map((item) => (
        <li key={item.key} className="bar-list__row">
          <div className="bar-list__text">
            <span className="bar-list__label">{item.label}</span>
            <span className="bar-list__value">{item.value}</span>
          </div>
          {item.fill !== null && (
            <div className="bar-list__track" aria-hidden="true">
              <span className="bar-list__fill" style={{ width: percent(item.fill, 100), background: item.tone ? toneColor(item.tone) : undefined }} />
            </div>
          )}
          {item.hint != null && <div className="bar-list__hint">{item.hint}</div>}
        </li>
      ))}
    </ul>
  );
}

/** A score on a ring, 0–100. */
export function RingGauge({ value, tone, label, children }: { value: number; tone: Tone; label: string; children?: ReactNode }) {
  const radius = 42;
  const length = 2 * Math.PI * radius;
  const filled = (Math.max(0, Math.min(100, value)) / 100) * length;
  return (
    <div className="ring-gauge" role="img" aria-label={label}>
      <svg viewBox="0 0 100 100" aria-hidden="true">
        <circle className="ring-gauge__track" cx="50" cy="50" r={radius} />
        <circle
          className="ring-gauge__fill"
          cx="50"
          cy="50"
          r={radius}
          stroke={toneColor(tone)}
          strokeDasharray={`${filled} ${length}`}
          transform="rotate(-90 50 50)"
        />
      </svg>
      <div className="ring-gauge__centre">{children}</div>
    </div>
  );
}

/** A trend line; needs two points. */
export function Sparkline({ points, tone = 'neutral', label }: { points: readonly number[]; tone?: Tone; label: string }) {
  if (points.length < 2) return null;
  const low = Math.min(...points);
  const high = Math.max(...points);
  const span = high - low || 1;
  const path = points.map((point, index) => `${(index / (points.length - 1)) * 100},${28 - ((point - low) / span) * 26}`).join(' ');
  return (
    <svg className="sparkline" viewBox="0 0 100 30" preserveAspectRatio="none" role="img" aria-label={label}>
      <polyline points={path} fill="none" stroke={toneColor(tone)} strokeWidth="2" vectorEffect="non-scaling-stroke" />
    </svg>
  );
}

export interface StackedSegment {
  key: string;
  label: ReactNode;
  value: ReactNode;
  share: number;
  tone: Tone;
}

/** Parts of one whole as one bar, with the parts listed under it. */
export function StackedBar({ segments, label }: { segments: readonly StackedSegment[]; label: string }) {
  const total = segments.reduce((sum, segment) => sum + Math.max(0, segment.share), 0) || 1;
  return (
    <div className="stacked-bar">
      <div className="stacked-bar__track" role="img" aria-label={label}>
        {segments.map((segment) => (
          <span key={segment.key} style={{ width: percent(segment.share, total), background: toneColor(segment.tone) }} />
        ))}
      </div>
      <ul className="stacked-bar__legend">
        {segments.map((segment) => (
          <li key={segment.key}>
            <span className={cx('chart-legend__swatch')} style={{ background: toneColor(segment.tone) }} aria-hidden="true" />
            <span className="stacked-bar__label">{segment.label}</span>
            <span className="stacked-bar__value">{segment.value}</span>
          </li>
        ))}
      </ul>
    </div>
  );
}
