import type { Period } from '../../core/WorkPeriod';

/** Indexes and consumptions arrive as JSON numbers with at most 3 decimals (or as text from older rows). */
export type Quantity = number | string;

/** A meter of an apartment as the grid lists it. */
export interface GridMeter {
  id: number;
  /** Utility type id. */
  u: number;
  /** 0-based position among the apartment's meters of that type. */
  slot: number;
  serial?: string | null;
  /** Last index recorded before the month, whatever month; absent counts as 0. */
  old_index?: Quantity | null;
  reading_id?: number | null;
  index?: Quantity | null;
  consumption?: Quantity | null;
  /** The convention quantity, when the month has no reading and a convention applies. */
  convention?: Quantity | null;
  anomaly?: boolean;
  hist?: Quantity[];
  utility?: string;
  unit?: string;
}

/** One apartment row of the readings grid. */
export interface GridRow {
  id: number;
  number: string;
  building: string;
  staircase: string;
  meters: GridMeter[];
}

export interface GridGroup {
  building: string;
  staircase: string;
  count: number;
  missing: number;
}

export interface GridPage {
  rows: GridRow[];
  nextCursor: string | null;
  total: number | null;
  groups: GridGroup[] | null;
}

export interface GridFilters {
  building_id?: number | null;
  staircase_id?: number | null;
  utility_type_id?: number | null;
  status?: GridStatus | '';
  q?: string;
}

export type GridStatus = 'missing' | 'read' | 'convention' | 'anomaly';

export interface SummaryUtility {
  id: number;
  name: string;
  unit: string;
  slots: number;
  with_serial: boolean;
  consumption: Quantity;
}

export interface UtilityOption {
  id: number;
  name: string;
  unit?: string | null;
}

export interface SummaryBuilding {
  id: number;
  name: string;
  staircases: { id: number; name: string }[];
}

export interface GridSummary {
  utilities: SummaryUtility[];
  utility_options: UtilityOption[];
  buildings: SummaryBuilding[];
  apartments: number;
  apartments_complete: number;
  apartments_covered: number;
  meters: number;
  meters_missing: number;
  meters_convention: number;
  anomalies: number;
}

/** A meter as `GET /meters` lists it. */
export interface MeterRecord {
  id: number;
  apartment_id: number | null;
  utility_type_id: number;
  serial_number: string | null;
  scope?: string | null;
  is_active: boolean;
  initial_index?: Quantity;
  location?: string | null;
  status?: string | null;
  notes?: string | null;
  install_date?: string | null;
  calibration_date?: string | null;
  next_calibration_date?: string | null;
  latest_reading?: { id: number; index_value: Quantity; period: Period } | null;
  final_index?: Quantity | null;
  replaced_by_meter_id?: number | null;
  replaces_meter_id?: number | null;
}

export interface UtilityType {
  id: number;
  name: string;
  unit?: string | null;
}

/** The few facts of an apartment the meter screens need. */
export interface ApartmentRef {
  id: number;
  number: string;
  is_active: boolean;
  building: { id: number; name: string } | null;
  staircase: { id: number; name: string; building: { id: number; name: string } | null } | null;
}

export interface MonthConsumption {
  apartment_id: number;
  utility_type_id: number;
  period_year: number;
  period_month: number;
  consumption: Quantity;
  is_estimate?: boolean;
  source?: string;
}

/** A row of the batch save: an index, or the month's consumption typed directly. */
export type BatchRow =
  | { meter_id: number; new_index: number; old_index: number; consumption: number }
  | { meter_id: number; input_consumption: number; old_index: number };

export interface BatchResult {
  imported: number;
  skipped: number;
  /** `row` is the 1-based position in the rows sent. */
  errors: { row: number; message: string }[];
}

/** A reading as `GET /meters/{id}/readings` lists it. */
export interface MeterReading {
  id: number;
  meter_id?: number;
  year?: number;
  month?: number;
  index_value: Quantity;
  previous_index?: Quantity;
  consumption?: Quantity;
  is_reset?: boolean;
  reset_reason?: string | null;
  anomaly?: boolean;
  source?: string;
  created_at?: string;
}

/** What the correction dialog sends for a new or a corrected reading. */
export interface CorrectionBody {
  index_value: number;
  reset: boolean;
  reset_reason?: string;
  reset_initial_index?: number;
  confirm_jump?: boolean;
}
