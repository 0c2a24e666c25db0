import { describe, expect, it } from 'vitest';
import type { ArtFlowPorts } from '../art';
import { aiActor, authorActor, STUDIO_EVENT_CONTEXTS } from '../events';
import { harness, WORK_A } from '../testing/studio';
import type { StudioCore } from './core';

// Never run: the type check reads these, and each call must be refused.
function refusedAtCompileTime(core: StudioCore, ports: ArtFlowPorts): void {
  const where = { pageNo: 1, label: 'p1-2', index: 0 };
  // @ts-expect-error a misspelled type
  void core.record({ context: 'check', type: 'issue_dismised', actor: authorActor, payload: { pageNo: 1, code: 'x', why: '' } });
  // @ts-expect-error a type under another event's context
  void core.record({ context: 'lettering', type: 'issue_accepted', actor: authorActor, payload: { pageNo: 1, code: 'x' } });
  // @ts-expect-error a dismissal without its reason
  void core.record({ context: 'check', type: 'issue_dismissed', actor: authorActor, payload: { pageNo: 1, code: 'x' } });
  // @ts-expect-error a renamed payload key
  void core.record({ context: 'lettering', type: 'speech_written', actor: authorActor, payload: { ...where, words: 'よう' } });
  // @ts-expect-error a key the event does not have
  void core.record({ context: 'lettering', type: 'tail_aimed', actor: authorActor, payload: { ...where, to: null, from: null } });
  // @ts-expect-error a balloon type that does not exist
  void core.record({ context: 'lettering', type: 'balloon_type_changed', actor: authorActor, payload: { ...where, from: null, to: 'bubble' } });
  // @ts-expect-error another event's payload
  void core.record({ context: 'story', type: 'panel_rejected', actor: authorActor, payload: { pageNo: 1, panels: 6, lastWeight: 4 } });
  // @ts-expect-error a failure kind outside the list
  void ports.record({ workId: WORK_A, context: 'art', type: 'art_refused', actor: aiActor('codex'), payload: { pageNo: 1, label: 'p1-2', rough: true, kind: 'lost', said: '', mark: 'm' } });
  // @ts-expect-error a size written as text
  void ports.record({ workId: WORK_A, context: 'art', type: 'art_generated', actor: aiActor('codex'), payload: { pageNo: 1, label: 'p1-2', rough: true, sha256: 'ab', bytes: '10', mark: 'm' } });
}

describe('the catalogue of events', () => {
  it('names exactly what a run through every flow writes, each under its context', async () => {
    const { studio, s, store, imageGen } = harness();
    const [coverage, tooShort] = [
      { code: 'coverage-low', coverage: 0.7 },
      { code: 'panel-too-short', panel: 'p1-2', heightMm: 12 },
    ] as const;
    await studio.decideIssue(1, coverage, 'accepted');
    await studio.decideIssue(1, tooShort, 'dismissed', 'on purpose');
    const ref = { pageNo: 1, label: 'p1-2', kind: 'balloon', index: 0 };
    await studio.changeLetter(ref, { kind: 'place', at: [0.2, 0.6] });
    await studio.changeLetter(ref, { kind: 'text', text: 'よう' });
    await studio.changeLetter(ref, { kind: 'type', type: 'cloud' });
    await studio.changeLetter(ref, { kind: 'tail', tail: null });
    const rough = studio.requestArt('p1-2', true);
    const final = studio.requestArt('p1-2', false);
    imageGen.generates[0].answer({ ok: false, kind: 'refused', said: 'no', limitPercent: null });
    imageGen.generates[1].answer({ ok: true, sha256: 'ab'.repeat(32), bytes: 10, model: 'codex' });
    await Promise.all([rough, final]);
    await studio.exportPress();
    const opening = s().messages[1];
    await studio.take(opening.id, opening.proposal!.acts[0]);
    await studio.say('描き直して');
    expect(s().error).toBeNull();

    const written = (await store.memory.load(WORK_A)).map((e) => [e.type, e.context]);
    expect(Object.fromEntries(written)).toEqual(STUDIO_EVENT_CONTEXTS);
    expect(written).toHaveLength(Object.keys(STUDIO_EVENT_CONTEXTS).length);
  });
});
