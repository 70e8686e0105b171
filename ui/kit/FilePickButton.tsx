import { useRef } from 'react';
import { Button, type ButtonProps } from './Button';

export type FilePickButtonProps = Omit<ButtonProps, 'onClick' | 'type'> & {
  /** The file input's filter, e.g. "image/png,image/jpeg". */
  accept?: string;
  onPick: (file: File) => void;
};

/**
 * A button that opens the system's file picker and hands over the one file chosen. The input is emptied after
 * each pick, so choosing the same file again still reports it.
 */
export function FilePickButton({ accept, onPick, children, disabled, ...rest }: FilePickButtonProps) {
  const input = useRef<HTMLInputElement>(null);
  return (
    <>
      <Button {...rest} disabled={disabled} onClick={() => input.current?.click()}>
        {children}
      </Button>
      <input
        ref={input}
        type="file"
        accept={accept}
        hidden
        tabIndex={-1}
        disabled={disabled}
        onChange={(event) => {
          const file = event.target.files?.[0];
          event.target.value = '';
          if (file) onPick(file);
        }}
      />
    </>
  );
}
