/** Runs `work` over the items with at most `size` calls in flight, each worker taking the next item in order. */
export async function runPool<T>(items: readonly T[], size: number, work: (item: T) => Promise<void>): Promise<void> {
  let next = 0;
  const worker = async () => {
    for (let index = next++; index < items.length; index = next++) await work(items[index] as T);
  };
  await Promise.all(Array.from({ length: Math.min(size, items.length) }, worker));
}

/** Above this many invoices a preview waits until its invoice is opened. */
export const AUTO_PREVIEW_LIMIT = 40;
export const PREVIEW_POOL_SIZE = 4;
