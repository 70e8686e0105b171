/** One sheet as plain text cells; rows may be ragged and a cell is never null. */
export interface TableSheet {
  name: string;
  rows: string[][];
}

/**
 * The two importers settled some details differently: the readings importer ("readings") and the persons
 * importer ("persons") each read every file with their own profile.
 */
export type ReadingProfile = 'readings' | 'persons';

export type FileKind = 'pdf' | 'sheet' | 'xlsx' | 'csv' | 'legacy-xls' | 'image' | 'unsupported';

/** A tabular file ready for the save hand-off. */
export interface WrittenFile {
  bytes: Uint8Array;
  name: string;
  mime: string;
}
