import { useLocation } from 'react-router-dom';
import { moduleForRoute } from '../core/moduleCatalogue';
import { EmptyState } from '../kit/EmptyState';
import { Page } from '../kit/Page';
import { PageHeader } from '../kit/PageHeader';

/** Stands in for a screen that has not arrived yet, so that every route of the table already works. */
export function PendingScreen() {
  const { pathname } = useLocation();
  const title = moduleForRoute(pathname)?.label ?? 'Treplinor';
  return (
    <Page>
      <PageHeader title={title} />
      <EmptyState icon="info" title="Secțiunea va fi disponibilă în curând." />
    </Page>
  );
}
