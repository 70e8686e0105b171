/** Corner radii in pixels. */
export const RADIUS = { cell: 6, control: 6, card: 8, pill: 999 } as const;

/** Control and layout sizes in pixels. */
export const SIZE = { row: 36, field: 34, button: 34, card: 20 } as const;

/** Table row height for each density preference. */
export const ROW_HEIGHT = { comfortable: 36, compact: 28 } as const;
