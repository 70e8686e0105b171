import '../kit/styles.css';
import './fonts.css';
// The PDF fonts are part of every build even before a screen renders a PDF: the asset table ships them.
import '../pdf/fonts';
import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { AppRoot } from './AppRoot';
import { findMountPoint, markMounted, settleStoredState } from './bootstrap';
import { createAppRouter } from './router';

settleStoredState();
createRoot(findMountPoint()).render(
  <StrictMode>
    <AppRoot router={createAppRouter()} onMounted={markMounted} />
  </StrictMode>,
);
