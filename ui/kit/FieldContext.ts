import { createContext, useContext } from 'react';

/** What a `Field` tells the control inside it: its id, its note's id and whether it shows an error. */
export type FieldLink = { id: string; describedBy?: string; invalid: boolean };

export const FieldContext = createContext<FieldLink | null>(null);

export function useFieldLink(): FieldLink | null {
  return useContext(FieldContext);
}
