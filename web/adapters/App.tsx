import { useEffect } from 'react';
import type { Composition } from './compose';
import { useStoreValue } from './useStore';

// Until the main layout lands: the work, the record count and the error line.
export function App({ composition }: { composition: Composition }) {
  const { studio } = composition;
  const state = useStoreValue(studio.state);
  useEffect(() => {
    void studio.init();
    return composition.appUpdate.start();
  }, [studio, composition.appUpdate]);
  return (
    <main data-testid="studio" lang={state.lang}>
      <h1 className="work-header-title">{state.nemu.meta.title}</h1>
      <p className="store-line">{state.runtime} · {state.events.length}</p>
      {state.error && <p className="error-line">{state.error}</p>}
    </main>
  );
}
