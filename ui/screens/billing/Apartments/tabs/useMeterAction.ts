import { useState } from 'react';
import { toast } from '../../../../kit/toast';
import { serviceFailure, type FormError } from '../../../../domain/meterCards/meterForms';

type Outcome = { title: string; description?: string };

type ActionOptions<F extends string> = {
  serviceFields: Readonly<Record<string, F>>;
  fallback: string;
  /** Whether a refusal can be let through by confirming it. */
  confirmable?: (error: unknown) => boolean;
};

/**
 * One meter dialog's submission: its single error beside its field, the saving flag, and the large-jump
 * confirmation that the service asks for; what was typed stays in the dialog when the service refuses it.
 */
export function useMeterAction<F extends string>(options: ActionOptions<F>) {
  const [error, setError] = useState<FormError<F>>(null);
  const [saving, setSaving] = useState(false);
  const [jumpAsked, setJumpAsked] = useState(false);

  const run = async (check: FormError<F>, action: (confirmJump: boolean) => Promise<Outcome>, confirmJump = false): Promise<boolean> => {
    if (check) {
      setError(check);
      return false;
    }
    setError(null);
    setSaving(true);
    try {
      const outcome = await action(confirmJump);
      toast(outcome.title, outcome.description);
      return true;
    } catch (failure) {
      const asked = !confirmJump && (options.confirmable?.(failure) ?? false);
      setJumpAsked(asked);
      setError(serviceFailure(failure, options.serviceFields, options.fallback));
      return false;
    } finally {
      setSaving(false);
    }
  };

  /** A changed value is a new question: its confirmation no longer holds. */
  const edited = () => {
    setJumpAsked(false);
    setError(null);
  };

  const fieldError = (field: F): string | undefined => (error?.field === field ? error.message : undefined);
  const formError = error?.field === 'form' ? error.message : null;
  return { run, saving, jumpAsked, edited, fieldError, formError };
}

/** A meter dialog's values with their submission: an edit clears the last refusal, a save closes through `onSaved`. */
export function useMeterForm<V extends object, F extends string>(
  options: ActionOptions<F> & {
    initial: () => V;
    validate: (values: V) => FormError<F>;
    save: (values: V, confirmJump: boolean) => Promise<Outcome>;
    onSaved: () => void;
  },
) {
  const [values, setValues] = useState<V>(options.initial);
  const action = useMeterAction<F>(options);
  const set = (change: Partial<V>) => {
    setValues({ ...values, ...change });
    action.edited();
  };
  const submit = async (confirmJump: boolean) => {
    if (await action.run(options.validate(values), (confirm) => options.save(values, confirm), confirmJump)) options.onSaved();
  };
  return { ...action, values, set, submit };
}
