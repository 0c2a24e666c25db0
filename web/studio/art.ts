// The art request flow, joined to the controller's state, record and chat.
import { promptFor, requestArt, type ArtFlowPorts } from '../art';
import { uiFormat } from '../text';
import type { StudioCore } from './core';
import { line } from './lines';

export function createArt(core: StudioCore) {
  const ports: ArtFlowPorts = {
    get: core.get,
    change: (fn) => core.change((s) => fn(s)),
    record: core.record,
    post: core.post,
    fail: core.fail,
    newId: () => core.deps.factory.newId(),
    imageGen: core.deps.imageGen,
    texts: {
      asking: (rough) => line(rough ? 'artAsking' : 'artAskingFinal', core.get().lang),
      done: () => line('artDone', core.get().lang),
      panelNotFound: (label) => uiFormat('panelNotFound', { label }, core.get().lang),
    },
  };

  return {
    requestArt: (label: string, rough: boolean) => requestArt(ports, label, rough),
    promptFor: (label: string, rough: boolean): string | null => {
      const { nemu, lang } = core.get();
      return promptFor(nemu, label, rough, lang, line('markPlaceholder', lang));
    },
  };
}
