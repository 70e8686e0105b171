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
  ],
  invalid: [
    { filename: at('core/format.ts'), code: "import { a } from '../screens/billing/Bills';", errors: [{ messageId: 'shared' }] },
    { filename: at('kit/Menu.tsx'), code: "export { a } from '../screens/meters/MeterReadings';", errors: [{ messageId: 'shared' }] },
    { filename: at('core/nav.ts'), code: "const m = () => import('../screens/billing/Bills');", errors: [{ messageId: 'shared' }] },
    { filename: at('screens/billing/Bills.tsx'), code: "import { a } from './GenerateBills';", errors: [{ messageId: 'screen' }] },
    { filename: at('screens/billing/Bills/Bills.tsx'), code: "import { a } from '../../meters/MeterReadings';", errors: [{ messageId: 'screen' }] },
    { filename: at('screens/billing/Bills/Bills.tsx'), code: "import { a } from '../../meters/_shared';", errors: [{ messageId: 'screen' }] },
  ],
});
