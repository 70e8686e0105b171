import { useRef, useState, type ReactElement } from 'react';
import { ApiError } from '../../core/ApiError';
import { formErrorsFromService } from '../../core/formErrorsFromService';
import { toast } from '../toast';
import { changedFrom, useDiscardGuard } from '../useDiscardGuard';

export type FormErrors<F extends string> = Partial<Record<F | 'form', string>>;

export interface EditorState<V, F extends string, M extends string> {
  mode: M;
  values: V;
  initial: V;
  errors: FormErrors<F>;
  saving: boolean;
  /** Shown, not edited: no save, no unsaved-changes question. */
  readOnly: boolean;
}

/** What a successful save tells the user. */
export interface SaveNotice {
  title: string;
  description?: string;
  tone?: 'ok' | 'warn';
}

export interface RecordEditorOptions<V, F extends string, M extends string> {
  /** Every local check that fails, by field; empty when the record may be sent. */
  validate: (values: V, mode: M) => FormErrors<F>;
  /** Sends the record; the editor closes afterwards and shows the notice. */
  save: (values: V, editor: EditorState<V, F, M>) => Promise<SaveNotice>;
  /** Service field → form field, so that each refused field shows its messages beside itself. */
  serviceFields: Readonly<Record<string, F>>;
  /** The toast title when the save fails for a reason that is not a refused field. */
  failureTitle: string;
  isDirty?: (current: V, initial: V) => boolean;
}

export interface RecordEditor<V, F extends string, M extends string> {
  state: EditorState<V, F, M> | null;
  dirty: boolean;
  open: (mode: M, values: V, readOnly?: boolean) => void;
  change: (values: V) => void;
  /** Closes at once when nothing is unsaved, else after the user agrees to lose the changes. */
  close: () => void;
  /** Drops the editor without asking (inside `guard`, or after the record went away). */
  discard: () => void;
  save: () => Promise<void>;
  /** Runs `leave` after the same question (moving to another record, closing the sheet). */
  guard: (leave: () => void) => void;
  /** True while the unsaved-changes question is on screen. */
  asking: boolean;
  /** The unsaved-changes question; render it once in the screen. */
  discardDialog: ReactElement;
}


/** The editor of one record: its values, the unsaved-changes guard and the save with its errors and notices. */
export function useRecordEditor<V, F extends string, M extends string>(options: RecordEditorOptions<V, F, M>): RecordEditor<V, F, M> {
  const [state, setState] = useState<EditorState<V, F, M> | null>(null);
  // Set in the click that starts a save, so that a second click before the next render sends nothing.
  const sending = useRef(false);
  const isDirty = options.isDirty ?? changedFrom;
  const dirty = state !== null && !state.readOnly && isDirty(state.values, state.initial);
  const { guard, asking, dialog } = useDiscardGuard(dirty);

  const open = (mode: M, values: V, readOnly = false) =>
    setState({ mode, values, initial: values, errors: {}, saving: false, readOnly });
  const change = (values: V) => setState((editor) => editor && { ...editor, values });
  const discard = () => setState(null);
  const close = () => guard(discard);

  const save = async () => {
    const editor = state;
    if (!editor || editor.saving || editor.readOnly || sending.current) return;
    const errors = options.validate(editor.values, editor.mode);
    if (Object.keys(errors).length > 0) {
      setState({ ...editor, errors });
      return;
    }
    const saving = { ...editor, errors: {}, saving: true };
    sending.current = true;
    setState(saving);
    try {
      const notice = await options.save(editor.values, saving);
      setState(null);
      if (notice.tone === 'warn') toast.warn(notice.title, notice.description);
      else toast.ok(notice.title, notice.description);
    } catch (error) {
      const errors = formErrorsFromService(error, options.serviceFields);
      const refusedFields = error instanceof ApiError && error.status === 422;
      if (!refusedFields) toast.error(error, options.failureTitle);
      setState((latest) => latest && { ...latest, saving: false, errors });
    } finally {
      sending.current = false;
    }
  };

  return { state, dirty, open, change, close, discard, save, guard, asking, discardDialog: dialog };
}
