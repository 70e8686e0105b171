import { describe, expect, it } from 'vitest';
import { PaperlessStore, type PaperlessApi } from './paperlessStore';

function deferred<T>() {
  let resolve!: (value: T) => void;
  let reject!: (error: unknown) => void;
  const promise = new Promise<T>((ok, fail) => {
    resolve = ok;
    reject = fail;
  });
  return { promise, resolve, reject };
}

const LIST = [
  { apartment_id: 1, number: '12', paperless_slips: false },
  { apartment_id: 2, number: '3', paperless_slips: true },
];

function fixture() {
  let tenant = 'a';
  let reads = 0;
  const writes: { paperless: boolean; ids: readonly number[]; answer: ReturnType<typeof deferred<unknown>> }[] = [];
  const api: PaperlessApi = {
    read: () => {
      reads++;
      return Promise.resolve(LIST);
    },
    write: (paperless, ids) => {
      const answer = deferred<unknown>();
      writes.push({ paperless, ids, answer });
      return answer.promise;
    },
    tenantId: () => tenant,
  };
  const store = new PaperlessStore(api);
  return { store, writes, reads: () => reads, switchTo: (id: string) => (tenant = id) };
}

const flags = (store: PaperlessStore) => store.getSnapshot().rows?.map((row) => row.paperless);

describe('the paper-slip state', () => {
  it('is read once per association unless forced', async () => {
    const { store, reads, switchTo } = fixture();
    await store.load();
    await store.load();
    expect(reads()).toBe(1);
    await store.load(true);
    expect(reads()).toBe(2);
    switchTo('b');
    await store.load();
    expect(reads()).toBe(3);
  });

  it('shows a change at once, marks it busy, and keeps it when the service agrees', async () => {
    const { store, writes } = fixture();
    await store.load();
    const done = store.set([1], true);
    expect(flags(store)).toEqual([true, true]);
    expect([...store.getSnapshot().busy]).toEqual([1]);
    expect(writes[0]).toMatchObject({ paperless: true, ids: [1] });
    writes[0]?.answer.resolve(LIST);
    expect(await done).toEqual({ ok: true });
    expect(flags(store)).toEqual([true, true]);
    expect(store.getSnapshot().busy.size).toBe(0);
  });

  it('puts each apartment back as it was when the service refuses', async () => {
    const { store, writes } = fixture();
    await store.load();
    const done = store.set([1, 2], false);
    expect(flags(store)).toEqual([false, false]);
    const refusal = new Error('refuzat');
    writes[0]?.answer.reject(refusal);
    expect(await done).toEqual({ ok: false, error: refusal });
    expect(flags(store)).toEqual([false, true]);
    expect(store.getSnapshot().busy.size).toBe(0);
  });

  it('does nothing before the state is loaded or without ids', async () => {
    const { store, writes } = fixture();
    expect((await store.set([1], true)).ok).toBe(false);
    await store.load();
    expect((await store.set([], true)).ok).toBe(false);
    expect(writes).toHaveLength(0);
  });
});
