import path from 'node:path';
import { RuleTester } from 'eslint';
import { describe, it } from 'vitest';
import { importBoundaries } from './importBoundaries.js';

RuleTester.describe = describe;
RuleTester.it = it;
RuleTester.itOnly = it.only;

const ui = path.resolve(import.meta.dirname, '..');
const at = (file: string) => path.join(ui, file);
const tester = new RuleTester({ languageOptions: { ecmaVersion: 2022, sourceType: 'module' } });

tester.run('import-boundaries', importBoundaries, {
  valid: [
    { filename: at('screens/billing/Bills/Bills.tsx'), code: "import { a } from './columns';" },
    { filename: at('screens/billing/Bills/Bills.tsx'), code: "import { a } from '../_shared/totals';" },
    { filename: at('screens/billing/Bills.tsx'), code: "import { a } from '../../core/format';" },
    { filename: at('screens/billing/Bills.tsx'), code: "import { a } from '../../kit/Button';" },
    { filename: at('index/routeTable.tsx'), code: "const m = () => import('../screens/billing/Bills');" },
    { filename: at('core/format.ts'), code: "import { a } from './plural';" },
    { filename: at('core/format.ts'), code: "import { a } from 'react';" },
    { filename: at('domain/apartments/apartmentCalls.ts'), code: "import { a } from '../../core/ApiClient';" },
    { filename: at('domain/expenseColumns/columnForm.ts'), code: "import { a } from '../staircases/staircaseCalls';" },
    { filename: at('screens/billing/Bills.tsx'), code: "import { a } from '../../domain/apartments/unitRows';" },
    { filename: at('index/bootstrap.ts'), code: "import { a } from '../domain/apartments/apartmentCalls';" },
  ],
  invalid: [
    { filename: at('core/format.ts'), code: "import { a } from '../screens/billing/Bills';", errors: [{ messageId: 'shared' }] },
    { filename: at('kit/Menu.tsx'), code: "export { a } from '../screens/meters/MeterReadings';", errors: [{ messageId: 'shared' }] },
    { filename: at('core/nav.ts'), code: "const m = () => import('../screens/billing/Bills');", errors: [{ messageId: 'shared' }] },
    { filename: at('core/AuthState.ts'), code: "import { a } from '../domain/apartments/apartmentCalls';", errors: [{ messageId: 'shared' }] },
    { filename: at('kit/Sheet.tsx'), code: "import { a } from '../index/router';", errors: [{ messageId: 'shared' }] },
    { filename: at('domain/apartments/unitRows.ts'), code: "import { a } from '../../screens/billing/Apartments/knownStructure';", errors: [{ messageId: 'upward' }] },
    { filename: at('screens/billing/Bills.tsx'), code: "import { a } from '../../index/router';", errors: [{ messageId: 'upward' }] },
    { filename: at('screens/billing/Bills.tsx'), code: "import { a } from './GenerateBills';", errors: [{ messageId: 'screen' }] },
    { filename: at('screens/billing/Bills/Bills.tsx'), code: "import { a } from '../../meters/MeterReadings';", errors: [{ messageId: 'screen' }] },
    { filename: at('screens/billing/Bills/Bills.tsx'), code: "import { a } from '../../meters/_shared';", errors: [{ messageId: 'screen' }] },
  ],
});
