import { describe, expect, it } from 'vitest';
import { ApiError } from '../../core/ApiError';
import { afterResend, itemsToResend, sendDeclarations, sendResidents, type DeclarationItem, type SendCalls } from './importSending';

describe('resending after a run', () => {
  const items: DeclarationItem[] = Array.from({ length: 60 }, (_, i) => ({ apartmentId: i + 1, persons: 1 }));
  const byId = (item: DeclarationItem) => item.apartmentId;

  it('retries exactly the items that failed once, with the same chunking, and ends with all applied', async () => {
    const flaky = new Set([3, 55]);
    const sentChunks: number[][] = [];
    const calls: SendCalls = {
      bulk: async (chunk) => {
        sentChunks.push(chunk.map(byId));
        return chunk.map((item) => {
          const fails = flaky.delete(item.apartmentId);
          return { apartment_id: item.apartmentId, ok: !fails, error: fails ? 'Blocat temporar' : null };
        });
      },
      single: async () => undefined,
      wait: async () => undefined,
    };
    const first = await sendDeclarations(items, calls, () => false);
    expect(itemsToResend(items, byId, first, 'cancelled')).toEqual([]);
    const again = itemsToResend(items, byId, first, 'failed');
    expect(again.map(byId)).toEqual([3, 55]);

    sentChunks.length = 0;
    const progress: number[] = [];
    const second = await sendDeclarations(again, calls, () => false, (partial) => {
      progress.push([...afterResend(first, again.map(byId), partial).values()].filter((o) => o.state === 'failed').length);
    });
    expect(sentChunks).toEqual([[3, 55]]);
    // The resent items wait as pending, not as failed, while their answer comes.
    expect(progress.every((failed) => failed === 0)).toBe(true);
    const merged = afterResend(first, again.map(byId), second);
    expect(merged.size).toBe(60);
    expect([...merged.values()].every((o) => o.state === 'done')).toBe(true);
  });

  it('sends the rest a cancel left, declarations and residents, and keeps the retried 429 rule', async () => {
    let stop = false;
    let slowed = false;
    const calls: SendCalls = {
      bulk: async (chunk) => {
        // The cancel comes while the first four chunks are on their way.
        await Promise.resolve();
        stop = true;
        if (chunk[0]?.apartmentId === 51 && !slowed) {
          slowed = true;
          throw new ApiError('slow down', 429);
        }
        return chunk.map((item) => ({ apartment_id: item.apartmentId, ok: true }));
      },
      single: async () => undefined,
      wait: async () => undefined,
    };
    const many = Array.from({ length: 250 }, (_, i) => ({ apartmentId: i + 1, persons: 2 }));
    const first = await sendDeclarations(many, calls, () => stop);
    const rest = itemsToResend(many, byId, first, 'cancelled');
    // Four chunks were in flight when the cancel came; the fifth never left.
    expect(rest.map(byId)).toEqual(many.slice(200).map(byId));
    expect(itemsToResend(many, byId, first, 'failed')).toEqual([]);

    stop = false;
    const second = await sendDeclarations(rest, { ...calls, bulk: async (chunk) => chunk.map((item) => ({ apartment_id: item.apartmentId, ok: true })) }, () => false);
    expect([...afterResend(first, rest.map(byId), second).values()].every((o) => o.state === 'done')).toBe(true);

    const people = [
      { key: 'a', apartmentId: 1, residentId: null, body: {} },
      { key: 'b', apartmentId: 1, residentId: null, body: {} },
    ];
    let halt = false;
    const added: string[] = [];
    const residentCalls = (key: (body: Record<string, unknown>) => void) => ({ add: async (_: number, body: Record<string, unknown>) => key(body), update: async () => undefined, wait: async () => undefined });
    const firstPeople = await sendResidents(people, residentCalls(() => void (halt = true)), () => halt);
    const restPeople = itemsToResend(people, (p) => p.key, firstPeople, 'cancelled');
    expect(restPeople.map((p) => p.key)).toEqual(['b']);
    await sendResidents(restPeople, residentCalls(() => void added.push('b')), () => false);
    expect(added).toEqual(['b']);
  });
});
