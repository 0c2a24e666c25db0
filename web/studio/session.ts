// Loading the record of the shown work, switching works and the language.
import { checkWork } from '../check';
import type { Language, Work } from '../model';
import { uiFormat } from '../text';
import { mergeById, messageOf, type StudioCore } from './core';
import { chatUntouched, openingChat, withIds } from './state';

// A load lands only on the showing it was made for; events recorded while it
// ran are kept.
async function loadShown(core: StudioCore, workId: string): Promise<unknown> {
  const showing = core.showing();
  try {
    const loaded = await core.deps.store.load(workId);
    if (core.showing() === showing) core.change((s) => ({ events: mergeById(loaded, s.events) }));
    return undefined;
  } catch (failure) {
    return core.showing() === showing ? failure ?? new Error(String(failure)) : undefined;
  }
}

/** `checkArt` asks whether art can be made here and keeps the answer. */
export async function init(core: StudioCore, checkArt: () => Promise<void>): Promise<void> {
  const readPath = core.deps.storePath;
  const [loadFailure, path] = await Promise.all([
    loadShown(core, core.get().nemu.id),
    readPath
      ? (async () => readPath())().then(
          (value) => ({ value, failure: undefined as unknown }),
          (failure: unknown) => ({ value: null, failure: failure ?? new Error(String(failure)) }),
        )
      : Promise.resolve({ value: null, failure: undefined as unknown }),
  ]);
  if (path.failure === undefined) core.change(() => ({ storePath: path.value }));
  // Keep what succeeded, show the first failure, and still ask about art.
  const first = loadFailure ?? path.failure;
  if (first !== undefined) core.fail(uiFormat('loadFailedWith', { why: messageOf(first) }, core.get().lang));
  try {
    await checkArt();
  } catch (failure) {
    if (first === undefined) core.fail(uiFormat('loadFailedWith', { why: messageOf(failure) }, core.get().lang));
  }
}

export async function selectWork(core: StudioCore, works: readonly Work[], workId: string): Promise<void> {
  const work = works.find((w) => w.id === workId);
  if (!work || work.id === core.get().nemu.id) return;
  core.switched();
  core.change(() => ({
    nemu: work,
    report: checkWork(work),
    spread: 0,
    panel: null,
    spot: null,
    letter: null,
    decided: {},
    events: [],
  }));
  const failure = await loadShown(core, work.id);
  if (failure !== undefined) core.fail(uiFormat('loadFailedWith', { why: messageOf(failure) }, core.get().lang));
}

export function setLang(core: StudioCore, lang: Language, busyChat: () => boolean): void {
  try {
    core.deps.saveLang?.(lang);
  } catch {
    // Keeping the choice is a nicety; the switch itself must not fail.
  }
  core.change((s) => ({
    lang,
    // Posted messages are never translated; only the untouched opening is.
    messages:
      chatUntouched(s.messages) && !busyChat() ? withIds(openingChat(lang), core.deps.factory.newId) : s.messages,
  }));
}
