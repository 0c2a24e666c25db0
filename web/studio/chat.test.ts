import { describe, expect, it } from 'vitest';
import { harness, WORK_A, WORK_B, WORK_EMPTY } from '../testing/studio';
import { CHAT_LINES } from './lines';

const last = (h: ReturnType<typeof harness>) => h.s().messages.at(-1)!;

describe('say', () => {
  it.each([
    ['please check the art', 'check', CHAT_LINES.checked.ja],
    ['フキダシを見せて', 'letter', CHAT_LINES.letterShown.ja],
    ['export a pdf', 'press', CHAT_LINES.pressShown.ja],
    ['ラフを描いて', 'rough', CHAT_LINES.notYet.ja],
  ])('answers %j on the stage %s', async (text, stage, answer) => {
    const h = harness();
    await h.studio.say(`  ${text} `);
    expect(h.s().messages.slice(2)).toMatchObject([{ me: true, text }, { me: false, text: answer, stage }]);
    expect(h.s().stage).toBe(stage);
  });

  it('the check answer carries gauges and flags', async () => {
    const h = harness();
    await h.studio.say('CHECK');
    expect(last(h)).toMatchObject({ gauges: true, flags: true, stage: 'check' });
  });

  it('falls back without a stage and leaves the stage alone', async () => {
    const h = harness();
    await h.studio.say('こんにちは');
    expect(last(h)).toEqual({ id: expect.any(String), me: false, text: CHAT_LINES.fallback.ja });
    expect(h.s().stage).toBe('layout');
  });

  it('posts and answers nothing for a text of spaces', async () => {
    const h = harness();
    await h.studio.say(' \n\t ');
    expect(h.s().messages).toHaveLength(2);
  });

  it('prefixes the selected panel’s label to the author’s message only', async () => {
    const h = harness();
    const panel = h.s().nemu.pages[0].panels[2];
    h.studio.selectPanel(panel.id);
    await h.studio.say('redo this');
    expect(h.s().messages[2].text).toBe('［p1-3］redo this');
    const [rejected] = await h.store.memory.load(WORK_A);
    expect(rejected.payload).toEqual({ panelId: panel.id, reason: 'redo this' });
  });

  it('counts the split of the shown events in the share answer', async () => {
    const h = harness({ initialLang: 'en' });
    await h.studio.say('描き直して');
    await h.studio.exportPress();
    await h.studio.say('share please');
    expect(last(h).text).toBe(
      "The split so far is **Human 2 / AI 1**.**Events folded by `actor`**; each site's own AI labels are mapped at the exit.",
    );
    expect(last(h).stage).toBeUndefined();
  });
});

describe('the redo answer', () => {
  it('rejects the last panel of the first page, then records the AI answer caused by it', async () => {
    const h = harness();
    await h.studio.say('  描き直して  ');
    const [rejected, redrawn] = await h.store.memory.load(WORK_A);
    const p16 = h.s().nemu.pages[0].panels[5];
    expect(rejected).toMatchObject({ context: 'story', type: 'panel_rejected', actor: { kind: 'user' } });
    expect(JSON.stringify(rejected.payload)).toBe(JSON.stringify({ panelId: p16.id, reason: '描き直して' }));
    expect(redrawn).toMatchObject({
      context: 'art', type: 'art_regenerated', actor: { kind: 'ai', model: 'gpt-5-codex' }, causationId: rejected.id,
    });
    expect(redrawn.payload).toEqual(rejected.payload);
    expect(h.s().stage).toBe('final');
    expect(last(h)).toMatchObject({ model: 'gpt-5-codex', text: CHAT_LINES.rejected.ja, stage: 'final' });
  });

  it('shows noPanelToRedo on a work without pages and records nothing', async () => {
    const h = harness();
    await h.studio.selectWork(WORK_EMPTY);
    await h.studio.say('redo');
    expect(h.s().error).toBe('描き直すコマがありません。紙面でコマを選んでください');
    expect(await h.store.memory.load(WORK_EMPTY)).toEqual([]);
  });

  it('stops after a failed rejection', async () => {
    const h = harness();
    h.store.holdAppends = true;
    const saying = h.studio.say('redo');
    h.store.appends[0].fail(new Error('x'));
    await saying;
    expect(h.store.appends).toHaveLength(1);
    expect(h.s().stage).toBe('layout');
    expect(h.s().error).toBe('記録できませんでした: x');
  });

  it('goes on after a failed AI answer', async () => {
    const h = harness();
    h.store.holdAppends = true;
    const saying = h.studio.say('redo');
    h.store.appends[0].pass();
    await new Promise((r) => setTimeout(r, 0));
    h.store.appends[1].fail(new Error('second'));
    await saying;
    expect(h.s().stage).toBe('final');
    expect(h.s().error).toBe('記録できませんでした: second');
    expect(last(h).model).toBe('gpt-5-codex');
  });

  it('records the AI answer under the rejected panel’s work even after a switch', async () => {
    const h = harness();
    h.store.holdAppends = true;
    const saying = h.studio.say('redo');
    await h.studio.selectWork(WORK_B);
    h.store.appends[0].pass();
    await new Promise((r) => setTimeout(r, 0));
    h.store.appends[1].pass();
    await saying;
    expect((await h.store.memory.load(WORK_A)).map((e) => e.type)).toEqual(['panel_rejected', 'art_regenerated']);
    expect(h.s().events).toEqual([]);
  });
});

describe('take', () => {
  it('the accepting act records page_divided and posts afterTake', async () => {
    const h = harness();
    const [, opening] = h.s().messages;
    await h.studio.take(opening.id, opening.proposal!.acts[0]);
    const [event] = await h.store.memory.load(WORK_A);
    expect(event).toMatchObject({ context: 'layout', type: 'page_divided', actor: { kind: 'user' } });
    expect(JSON.stringify(event.payload)).toBe('{"pageNo":1,"panels":6,"lastWeight":4}');
    expect(h.s().messages[1].proposal?.taken).toBe(CHAT_LINES.actTakeIt.ja);
    expect(h.s().stage).toBe('tree');
    expect(last(h)).toMatchObject({ text: CHAT_LINES.afterTake.ja, stage: 'tree' });
  });

  it('another act records nothing and posts the revised proposal, again and again', async () => {
    const h = harness({ initialLang: 'en' });
    const [, opening] = h.s().messages;
    await h.studio.take(opening.id, 'I want more room');
    const revised = last(h);
    expect(revised).toMatchObject({ text: CHAT_LINES.afterMoreRoom.en, stage: 'tree' });
    expect(revised.proposal).toEqual({
      kind: 'Split-tree proposal (revised)',
      lines: [['Tiers', '3 tiers / 7 panels'], ['Add', 'Hands close-up · Eye level (weight 1)']],
      acts: ['Go with this', 'Drop it'],
    });
    await h.studio.take(revised.id, 'Drop it');
    expect(last(h).proposal?.kind).toBe('Split-tree proposal (revised)');
    expect(await h.store.memory.load(WORK_A)).toEqual([]);
  });

  it('does nothing for a taken proposal, a message without one, or an unknown id', async () => {
    const h = harness();
    const [ask, opening] = h.s().messages;
    await h.studio.take(opening.id, opening.proposal!.acts[1]);
    const after = h.s();
    await h.studio.take(opening.id, opening.proposal!.acts[0]);
    await h.studio.take(ask.id, 'x');
    await h.studio.take('missing', 'x');
    expect(h.s()).toBe(after);
  });

  it('a second take while the first is being stored records once', async () => {
    const h = harness();
    h.store.holdAppends = true;
    const [, opening] = h.s().messages;
    const act = opening.proposal!.acts[0];
    const first = h.studio.take(opening.id, act);
    await h.studio.take(opening.id, act);
    h.studio.setLang('en');
    expect(h.store.appends).toHaveLength(1);
    expect(h.s().messages[1].id).toBe(opening.id);
    h.store.appends[0].pass();
    await first;
    expect(await h.store.memory.load(WORK_A)).toHaveLength(1);
    expect(h.s().messages.filter((m) => m.text === CHAT_LINES.afterTake.en)).toHaveLength(1);
  });

  it('a failed take leaves the proposal open', async () => {
    const h = harness();
    h.store.holdAppends = true;
    const [, opening] = h.s().messages;
    const taking = h.studio.take(opening.id, opening.proposal!.acts[0]);
    h.store.appends[0].fail(new Error('busy'));
    await taking;
    expect(h.s().messages).toHaveLength(2);
    expect(h.s().messages[1].proposal?.taken).toBeUndefined();
  });
});
