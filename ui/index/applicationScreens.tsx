import type { ReactElement } from 'react';
import { lazyScreen } from './lazyScreen';

/**
 * The built screens of the application routes, each loaded on demand (`lazyScreen`). A screen's issue adds
 * its route here and marks its catalogue entry ready; routes without a screen lead to the dashboard.
 */
export const APPLICATION_SCREENS: Readonly<Record<string, ReactElement>> = {
  '/dashboard': lazyScreen(() => import('../screens/home/Dashboard/Dashboard'), 'Dashboard'),
  '/admin/apartments': lazyScreen(() => import('../screens/billing/Apartments/Apartments'), 'Apartments'),
  '/admin/expense-columns': lazyScreen(() => import('../screens/billing/ExpenseColumns/ExpenseColumns'), 'ExpenseColumns'),
  '/admin/distribution': lazyScreen(() => import('../screens/billing/Distribution/Distribution'), 'Distribution'),
  '/consumptions': lazyScreen(() => import('../screens/billing/Consumptions/Consumptions'), 'Consumptions'),
  '/admin/generate-bills': lazyScreen(() => import('../screens/billing/GenerateBills/GenerateBills'), 'GenerateBills'),
  '/bills': lazyScreen(() => import('../screens/billing/Bills/Bills'), 'Bills'),
  '/admin/apartment-parameters': lazyScreen(() => import('../screens/billing/ApartmentParameters/ApartmentParameters'), 'ApartmentParameters'),
  '/admin/apartment-groups': lazyScreen(() => import('../screens/billing/ApartmentGroups/ApartmentGroups'), 'ApartmentGroups'),
  '/admin/person-declaration': lazyScreen(() => import('../screens/billing/PersonDeclarations/PersonDeclarations'), 'PersonDeclarations'),
  '/admin/bulk-readings': lazyScreen(() => import('../screens/meters/MeterReadings/MeterReadings'), 'MeterReadings'),
  '/admin/penalties': lazyScreen(() => import('../screens/billing/Penalties/Penalties'), 'Penalties'),
  '/finance/receipts': lazyScreen(() => import('../screens/collections/Receipts/Receipts'), 'Receipts'),
  '/admin/providers': lazyScreen(() => import('../screens/suppliers/ProviderInvoices/ProviderInvoices'), 'ProviderInvoices'),
  '/finance/cash-register': lazyScreen(() => import('../screens/collections/CashRegister/CashRegister'), 'CashRegister'),
  '/finance/income': lazyScreen(() => import('../screens/collections/Income/Income'), 'Income'),
  '/resident-home': lazyScreen(() => import('../screens/home/ResidentHome/ResidentHome'), 'ResidentHome'),
};

export function hasScreen(path: string): boolean {
  return Object.prototype.hasOwnProperty.call(APPLICATION_SCREENS, path);
}
