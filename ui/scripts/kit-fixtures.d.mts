export interface KitFixtures {
  /** The fixture page; add "?view=table" or "?view=pdf" and options. */
  url: string;
  close(): Promise<void>;
}

export function startKitFixtures(): Promise<KitFixtures>;
