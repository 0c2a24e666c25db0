// Puts the interface together once per page load: the runtime decides which
// event store and art generator the studio gets.
import { factory, MemoryEventStore } from '../events';
import { createStore, type KitStore } from '../kit';
import { createGuideChat, type GuideChat } from '../guide';
import { createStudio, type StudioController } from '../studio';
import { findBridge, IpcEventStore, IpcImageGenerator, NoImageGenerator, readAppVersion, readStorePath } from './bridge';
import { loadLang, saveLang } from './language';

export interface AppUpdateState {
  readonly version: string | null;
}

/** Reads the application's version; checking for and installing updates is not built yet. */
export interface AppUpdate {
  readonly state: KitStore<AppUpdateState>;
  start(): () => void;
  install(): Promise<void>;
}

export interface Composition {
  readonly studio: StudioController;
  readonly guideChat: GuideChat;
  readonly appUpdate: AppUpdate;
}

function createAppUpdate(version: () => Promise<string | null>): AppUpdate {
  const state = createStore<AppUpdateState>({ version: null });
  return {
    state,
    start() {
      let stopped = false;
      void version().then((v) => {
        if (!stopped) state.update((s) => ({ ...s, version: v }));
      });
      return () => {
        stopped = true;
      };
    },
    async install() {},
  };
}

export function compose(scope: object = globalThis): Composition {
  const bridge = findBridge(scope);
  const ids = factory();
  const studio = createStudio({
    store: bridge ? new IpcEventStore(bridge) : new MemoryEventStore(),
    factory: ids,
    imageGen: bridge ? new IpcImageGenerator(bridge) : new NoImageGenerator(),
    initialLang: loadLang(),
    saveLang,
    createStore,
    runtime: bridge ? 'desktop' : 'browser',
    ...(bridge ? { storePath: () => readStorePath(bridge) } : {}),
  });
  return { studio, guideChat: createGuideChat({ createStore, factory: ids }), appUpdate: createAppUpdate(() => readAppVersion(bridge)) };
}
