// The scripted studio chat: answers from fixed lines, records what it decides.
import { aiActor, authorActor } from '../events';
import { cameraLabel, matchIntent, panelById, type Language, type Panel, type Work } from '../model';
import { uiText } from '../text';
import type { StudioCore } from './core';
import { line } from './lines';
import type { StudioMessage } from './types';

const REDO_MODEL = 'gpt-5-codex';

function lastPanelOfFirstPage(work: Work): Panel | null {
  const panels = work.pages[0]?.panels ?? [];
  return panels.length > 0 ? panels[panels.length - 1] : null;
}

async function redo(core: StudioCore, reason: string): Promise<void> {
  const { nemu, panel: selected } = core.get();
  const panel = (selected !== null ? panelById(nemu, selected) : null) ?? lastPanelOfFirstPage(nemu);
  if (!panel) {
    core.fail(uiText('noPanelToRedo', core.get().lang));
    return;
  }
  const payload = { panelId: panel.id, reason };
  const rejected = await core.record({ context: 'story', type: 'panel_rejected', actor: authorActor, payload });
  if (!rejected) return;
  // The answer belongs to the same work as the rejection, even if the author moved on.
  await core.record({
    workId: rejected.workId,
    context: 'art',
    type: 'art_regenerated',
    actor: aiActor(REDO_MODEL),
    payload,
    causationId: rejected.id,
  });
  core.change(() => ({ stage: 'final' }));
  core.post({ me: false, model: REDO_MODEL, text: line('rejected', core.get().lang), stage: 'final' });
}

function share(core: StudioCore): void {
  const { events, lang } = core.get();
  const user = events.filter((e) => e.actor.kind === 'user').length;
  const ai = events.length - user;
  core.post({ me: false, text: `${line('shareShown', lang)} ${line('shareLine', lang, { user, ai })}${line('shareTail', lang)}` });
}

/** Answers the author's trimmed text by the first chat intent it matches. */
export async function answer(core: StudioCore, text: string): Promise<void> {
  switch (matchIntent(text)) {
    case 'check':
      core.change(() => ({ stage: 'check' }));
      core.post({ me: false, text: line('checked', core.get().lang), gauges: true, flags: true, stage: 'check' });
      return;
    case 'redo':
      return redo(core, text);
    case 'letter':
      core.change(() => ({ stage: 'letter' }));
      core.post({ me: false, text: line('letterShown', core.get().lang), stage: 'letter' });
      return;
    case 'press':
      core.change(() => ({ stage: 'press' }));
      core.post({ me: false, text: line('pressShown', core.get().lang), stage: 'press' });
      return;
    case 'share':
      return share(core);
    case 'art':
      core.change(() => ({ stage: 'rough' }));
      core.post({ me: false, text: line('notYet', core.get().lang), stage: 'rough' });
      return;
    default:
      core.post({ me: false, text: line('fallback', core.get().lang) });
  }
}

export async function say(core: StudioCore, text: string): Promise<void> {
  const trimmed = text.trim();
  if (trimmed === '') return;
  const { nemu, panel: selected } = core.get();
  const panel = selected !== null ? panelById(nemu, selected) : null;
  core.post({ me: true, text: panel ? `［${panel.label}］${trimmed}` : trimmed });
  await answer(core, trimmed);
}

function revisedProposal(lang: Language): StudioMessage['proposal'] {
  return {
    kind: line('proposalTreeFix', lang),
    lines: [
      [line('tiersLabel', lang), line('tiers37', lang)],
      [line('addLabel', lang), cameraLabel({ shot: 'hands-close-up', angle: 'eye-level' }, lang) + line('weightOf', lang, { n: 1 })],
    ],
    acts: [line('actGoOn', lang), line('actStop', lang)],
  };
}

export function createTake(core: StudioCore) {
  // One proposal is taken once, even when the act is clicked again while the
  // first take is still being stored.
  const inFlight = new Set<string>();

  const take = async function take(messageId: string, act: string): Promise<void> {
    const message = core.get().messages.find((m) => m.id === messageId);
    const proposal = message?.proposal;
    if (!message || !proposal || proposal.taken !== undefined || inFlight.has(messageId)) return;
    inFlight.add(messageId);
    try {
      const accepting = act === proposal.acts[0];
      if (accepting) {
        const event = await core.record({
          context: 'layout',
          type: 'page_divided',
          actor: authorActor,
          payload: { pageNo: 1, panels: 6, lastWeight: 4 },
        });
        if (!event) return;
      }
      core.change((s) => ({
        messages: s.messages.map((m) =>
          m.id === messageId && m.proposal ? { ...m, proposal: { ...m.proposal, taken: act } } : m,
        ),
        ...(message.stage !== undefined ? { stage: message.stage } : {}),
      }));
      core.post(
        accepting
          ? { me: false, text: line('afterTake', core.get().lang), stage: 'tree' }
          : { me: false, text: line('afterMoreRoom', core.get().lang), stage: 'tree', proposal: revisedProposal(core.get().lang) },
      );
    } finally {
      inFlight.delete(messageId);
    }
  };
  return { take, busy: () => inFlight.size > 0 };
}
