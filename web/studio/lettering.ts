// Letter edits: found, applied, recorded, and only then shown.
import { authorActor, type StudioEventInput } from '../events';
import { checkWork } from '../check';
import type { Balloon, Sfx } from '../model';
import { applyLetterEdit, findLetter, type LetterDraft, type LetterEdit, type LetterRef } from '../lettering';
import { uiFormat } from '../text';
import { messageOf, type StudioCore } from './core';
import { line } from './lines';

export function letterEvent(
  ref: LetterRef,
  before: Balloon | Sfx,
  edit: LetterEdit,
): StudioEventInput<'letter_placed' | 'speech_written' | 'balloon_type_changed' | 'tail_aimed'> {
  const where = { pageNo: ref.pageNo, label: ref.label, index: ref.index };
  switch (edit.kind) {
    case 'place':
      return {
        context: 'lettering',
        type: 'letter_placed',
        payload: { ...where, kind: ref.kind, from: [before.at[0], before.at[1]], to: [edit.at[0], edit.at[1]] },
      };
    case 'text':
      return { context: 'lettering', type: 'speech_written', payload: { ...where, text: edit.text } };
    case 'type':
      return {
        context: 'lettering',
        type: 'balloon_type_changed',
        payload: { ...where, from: (before as Balloon).type ?? null, to: edit.type },
      };
    case 'tail':
      return { context: 'lettering', type: 'tail_aimed', payload: { ...where, to: edit.tail } };
  }
}

async function changeOnce(core: StudioCore, ref: LetterRef, edit: LetterEdit, showing: number): Promise<void> {
  if (core.showing() !== showing) return;
  const work = core.get().nemu;
  const before = findLetter(work, ref);
  if (!before) {
    core.fail(uiFormat('letterNotFound', { where: `${ref.label} / ${ref.kind}[${ref.index}]` }, core.get().lang));
    return;
  }
  let edited;
  try {
    edited = applyLetterEdit(work, ref, edit);
  } catch (refusal) {
    core.fail(messageOf(refusal));
    return;
  }
  const event = await core.record({ actor: authorActor, ...letterEvent(ref, before, edit) });
  // A switch of works meanwhile makes this edit belong to a work no longer shown.
  if (!event || core.showing() !== showing) return;
  core.change(() => ({ nemu: edited, report: checkWork(edited) }));
  if (edit.kind === 'place') core.post({ me: false, text: line('letterMoved', core.get().lang), stage: 'letter' });
}

export interface Lettering {
  changeLetter(ref: LetterRef, edit: LetterEdit): Promise<void>;
  hold(draft: LetterDraft | null): void;
  commit(draft: LetterDraft): Promise<void>;
  settle(): Promise<void>;
}

const letterKey = (workId: string, ref: LetterRef) => JSON.stringify([workId, ref.pageNo, ref.label, ref.kind, ref.index]);

export function createLettering(core: StudioCore): Lettering {
  // One edit at a time: each starts from the work the previous one left, so
  // two quick moves are both kept, in the order they were made.
  let tail: Promise<void> = Promise.resolve();
  let waiting = 0;
  // The text the field holds and has not recorded yet.
  let held: LetterDraft | null = null;
  // Each letter's text last handed to the record, until that edit ends: the
  // field left again meanwhile with the same text must not record it twice.
  const sending = new Map<string, { readonly text: string }>();

  function changeLetter(ref: LetterRef, edit: LetterEdit): Promise<void> {
    const showing = core.showing();
    const run = () => changeOnce(core, ref, edit, showing).catch((failure) => core.fail(messageOf(failure)));
    // An edit with nothing ahead of it starts at once, before any later switch.
    waiting += 1;
    tail = (waiting === 1 ? run() : tail.then(run)).finally(() => {
      waiting -= 1;
    });
    return tail;
  }

  function commit({ ref, text }: LetterDraft): Promise<void> {
    const work = core.get().nemu;
    const key = letterKey(work.id, ref);
    const ahead = sending.get(key);
    if (text === (ahead ? ahead.text : findLetter(work, ref)?.text)) return Promise.resolve();
    const mine = { text };
    sending.set(key, mine);
    return changeLetter(ref, { kind: 'text', text }).finally(() => {
      if (sending.get(key) === mine) sending.delete(key);
    });
  }

  return {
    changeLetter,
    hold: (draft) => {
      held = draft;
    },
    commit,
    // Records what the field holds, then waits for every edit under way,
    // those queued meanwhile included.
    settle: async () => {
      if (held) void commit(held);
      while (waiting > 0) await tail;
    },
  };
}
