import { useNavigate } from 'react-router-dom';
import { Button } from '../../kit/Button';
import { EmptyState } from '../../kit/EmptyState';

/** Drawn in place of a page the user's role does not open. */
export function NoAccess() {
  const navigate = useNavigate();
  return (
    <EmptyState
      icon="warning"
      title="Nu ai acces la această pagină"
      description="Rolul tău în asociație nu include această secțiune. Dacă ai nevoie de ea, cere administratorului asociației să îți modifice rolul."
      action={
        <Button variant="primary" onClick={() => navigate('/dashboard', { replace: true })}>
          Înapoi la Acasă
        </Button>
      }
    />
  );
}
