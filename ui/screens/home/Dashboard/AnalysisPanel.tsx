import type { ReactNode } from 'react';
import { EmptyState } from '../../../kit/EmptyState';
import { ErrorState } from '../../../kit/ErrorState';
import { Panel } from '../../../kit/Panel';
import type { Resource } from '../../../kit/screen/useResource';
import { Skeleton } from '../../../kit/Skeleton';

export type AnalysisPanelProps<T> = {
  title: string;
  subtitle?: string;
  actions?: ReactNode;
  resource: Resource<T>;
  isEmpty: (data: T) => boolean;
  empty: string;
  failure: string;
  children: (data: T) => ReactNode;
};

/** One analysis: it loads, fails and retries on its own, without holding up the rest of the board. */
export function AnalysisPanel<T>({ title, subtitle, actions, resource, isEmpty, empty, failure, children }: AnalysisPanelProps<T>) {
  const { data, error } = resource;
  let body: ReactNode;
  if (data === undefined && error) body = <ErrorState compact title={failure} error={error} onRetry={resource.restart} />;
  else if (data === undefined)
    body = (
      <div className="dashboard-skeleton" aria-busy="true">
        <Skeleton h={14} w="40%" />
        <Skeleton h={120} />
      </div>
    );
  else if (isEmpty(data)) body = <EmptyState compact icon="chart" title={empty} />;
  else body = children(data);
  return (
    <Panel title={title} subtitle={subtitle} actions={actions}>
      {body}
    </Panel>
  );
}
