/** A JSON object as read from the service, before its fields are checked one by one. */
export type JsonObject = Record<string, unknown>;

/** True for a plain JSON object: not null, not a list. */
export function isObject(value: unknown): value is JsonObject {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}
