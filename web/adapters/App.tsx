import type { Composition } from './compose';
import { StudioLayout } from './views/layout';

export function App({ composition }: { composition: Composition }) {
  return <StudioLayout {...composition} />;
}
