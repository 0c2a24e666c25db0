// Runs once when the page loads: compose, apply the `stage` address parameter,
// render the root view.
import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { isStageId } from '../text';
import { App } from './App';
import './styles';
import { compose, type Composition } from './compose';

/** The stage named in the address, when it is one of the nine ids exactly. */
export function stageFromAddress(search: string) {
  const stage = new URLSearchParams(search).get('stage');
  return stage !== null && isStageId(stage) ? stage : null;
}

export function boot(search: string, root: HTMLElement | null): Composition {
  const composition = compose();
  const stage = stageFromAddress(search);
  if (stage) composition.studio.selectStage(stage);
  if (!root) throw new Error('#root が無い');
  createRoot(root).render(
    <StrictMode>
      <App composition={composition} />
    </StrictMode>,
  );
  return composition;
}
