// The whole style sheet, in cascade order. Imported once by the boot; Vite
// bundles the CSS and the Geist WOFF2 faces into the embedded assets.
import '@fontsource-variable/geist/index.css';
import './tokens.css';
import './base.css';
import './layout.css';
import './panes.css';
import './page.css';
import './reader.css';
import './kit.css';
import './guide.css';
import './print.css';

/** The sheet's own files, in the order they are imported above. */
export const STYLE_FILES = [
  'tokens.css',
  'base.css',
  'layout.css',
  'panes.css',
  'page.css',
  'reader.css',
  'kit.css',
  'guide.css',
  'print.css',
] as const;
