import { useEffect, useState } from 'react';
import { errorMessage } from '../../../core/errorMessage';
import { simulateDistribution, type SimulationResult } from '../../../domain/invoices/invoiceCalls';
import type { SimulationRequest } from '../../../domain/invoices/distributionOptions';

export const SIMULATION_DELAY_MS = 600;

export type SimulationState =
  | { status: 'idle' }
  | { status: 'loading' }
  | { status: 'ready'; blocks: { title: string | null; result: SimulationResult }[] }
  | { status: 'error'; message: string };

interface Settled {
  round: string;
  state: SimulationState;
}

/**
 * The service's preview of the requests, 600 ms after they last changed; a newer round aborts the older one, whose
 * answers are dropped.
 */
export function useSimulation(requests: SimulationRequest[] | null): { state: SimulationState; retry: () => void } {
  const [attempt, setAttempt] = useState(0);
  const [settled, setSettled] = useState<Settled | null>(null);
  const key = requests === null ? null : JSON.stringify(requests);
  const round = key === null ? null : `${attempt}:${key}`;

  useEffect(() => {
    if (key === null || round === null) return;
    // The key is the requests themselves, so the effect needs nothing else from the render.
    const sent = JSON.parse(key) as SimulationRequest[];
    const controller = new AbortController();
    const settle = (state: SimulationState) => {
      if (!controller.signal.aborted) setSettled({ round, state });
    };
    const timer = window.setTimeout(() => {
      Promise.all(sent.map((request) => simulateDistribution(request.body, controller.signal))).then(
        (results) => settle({ status: 'ready', blocks: sent.map((request, i) => ({ title: request.title, result: results[i] ?? emptyResult })) }),
        (error: unknown) => settle({ status: 'error', message: errorMessage(error, 'Nu am putut calcula previzualizarea.') }),
      );
    }, SIMULATION_DELAY_MS);
    return () => {
      window.clearTimeout(timer);
      controller.abort();
    };
  }, [key, round]);

  let state: SimulationState = { status: 'idle' };
  if (round !== null) state = settled?.round === round ? settled.state : { status: 'loading' };
  return { state, retry: () => setAttempt((n) => n + 1) };
}

const emptyResult: SimulationResult = { amounts: [], count: 0, isEstimate: false, method: '' };
