import { lazy, Suspense, type ComponentType, type LazyExoticComponent, type ReactElement } from 'react';
import { Spinner } from '../kit/Spinner';

/** Loads a screen module (named export) on demand, as its own chunk; the first opening shows a spinner. */
export function lazyScreen<Name extends string>(
  load: () => Promise<Record<Name, ComponentType>>,
  name: Name,
): ReactElement {
  const Screen: LazyExoticComponent<ComponentType> = lazy(() =>
    load().then((module): { default: ComponentType } => ({ default: module[name] })),
  );
  return (
    <Suspense fallback={<Spinner size={24} label="Se încarcă" />}>
      <Screen />
    </Suspense>
  );
}
