// Puts the interface together once per page load: the runtime decides which
// event store and art generator the studio gets.
import { factory, MemoryEventStore } from '../events';
import { createStore } from '../kit';
import { createAppUpdate, type AppUpdate } from '../update';
import { createGuideChat, type GuideChat } from '../guide';
import { createStudio, type StudioController } from '../studio';
import { detectRuntime, findBridge, IpcEventStore, IpcImageGenerator, NoImageGenerator, offerFlush, readAppVersion, readStorePath } from './bridge';
import { UpdaterBackend } from './bridge/updater';
import { loadLang, saveLang } from './language';

export interface Composition {
  readonly studio: StudioController;
  readonly guideChat: GuideChat;
  readonly appUpdate: AppUpdate;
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
    runtime: detectRuntime(scope),
    ...(bridge ? { storePath: () => readStorePath(bridge) } : {}),
  });
  if (bridge) offerFlush(scope, studio.flush);
  const guideChat = createGuideChat({ createStore, factory: ids, lang: () => studio.state.getState().lang });
  const appUpdate = createAppUpdate({
    backend: bridge ? new UpdaterBackend(bridge) : null,
    version: () => readAppVersion(bridge),
    createStore,
  });
  return { studio, guideChat, appUpdate };
}
