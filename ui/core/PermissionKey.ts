/** The permission keys the module gates use, named as the service names them. */
export const PermissionKey = {
  accountingView: 'accounting.view',
  accountingClosePeriod: 'accounting.close_period',
  accountingAuditPeriod: 'accounting.audit_period',
  billsGenerate: 'bills.generate',
  paymentsRecordCash: 'payments.record_cash',
  paymentsRecordBank: 'payments.record_bank',
  providersView: 'providers.view',
  providerInvoicesPay: 'providers.invoices.pay',
  reportsFinancial: 'reports.financial',
  metersValidate: 'meters.validate',
  metersManage: 'meters.manage',
  meetingsView: 'meetings.view',
  apartmentsView: 'apartments.view',
  apartmentsManage: 'apartments.manage',
  declarationsManage: 'declarations.manage',
  employeesView: 'employees.view',
  maintenanceView: 'maintenance.view',
  commonAreasManage: 'common_areas.manage',
  settingsManage: 'settings.manage',
  usersManage: 'users.manage',
  efacturaView: 'efactura.view',
  efacturaSend: 'efactura.send',
  auditView: 'audit.view',
} as const;

export type PermissionKey = (typeof PermissionKey)[keyof typeof PermissionKey];

/** Feature switches of an association that the UI tests; a switch the service does not mention is on. */
export type FeatureKey =
  | 'billing'
  | 'meters'
  | 'resident_meter_submit'
  | 'distributor_meters'
  | 'meetings'
  | 'legal'
  | 'efactura'
  | 'accounting'
  | 'provider_invoices'
  | 'provider_payments'
  | 'reconciliation'
  | 'payments_cash'
  | 'parking'
  | 'notice_board'
  | 'members'
  | 'inventory'
  | 'heat_distribution'
  | 'fiscal_declarations'
  | 'expense_claims'
  | 'employees'
  | 'debtors_list'
  | 'calendar'
  | 'bank_export'
  | 'audit_log';
