import { useAuthState } from '../../../../core/useAuthState';
import type { Period } from '../../../../core/WorkPeriod';
import { useResource, type Resource } from '../../../../kit/screen/useResource';
import { loadAssociationBlock, nameOnly, type AssociationBlock } from '../../../../pdf/associationBlock';
import type { BillDataset } from '../../../../pdf/billDataset';
import { loadBillDataset } from '../../../../pdf/loadBillDataset';

/** What the tabs that draw in the UI print from: the month's bills and the association's header. */
export interface MonthPrintData {
  dataset: BillDataset;
  association: AssociationBlock;
}

export function useMonthPrintData(period: Period): { tenantId: string | null; printData: Resource<MonthPrintData> } {
  const { tenantId, tenants } = useAuthState();
  const tenantName = tenants.find((tenant) => String(tenant.id) === tenantId)?.name ?? '';
  const printData = useResource<MonthPrintData>(
    async ({ signal }) => {
      const [dataset, association] = await Promise.all([
        loadBillDataset(period.year, period.month, signal),
        tenantId ? loadAssociationBlock(tenantId, tenantName, signal) : Promise.resolve(nameOnly(tenantName)),
      ]);
      return { dataset, association };
    },
    [period.year, period.month, tenantId],
  );
  return { tenantId, printData };
}
