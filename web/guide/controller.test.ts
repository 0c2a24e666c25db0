import { describe, expect, it, vi } from 'vitest';
import { factory } from '../events';
import { createStore } from '../kit';
import type { Language } from '../model';
import { createGuideChat } from './controller';
import { handoffLinks } from './handoff';
import { slugOf } from './links';
import { personaOf } from './personas';
import { FALLBACK_REPLY, HOW_TO_REPLIES, WORK_REPLY, type Paragraphs } from './replies-table';
import { startersOf } from './starters';

function setup(initial: Language = 'ja') {
  let lang = initial;
  let n = 0;
  const ids = factory({ nowMs: () => 1_765_000_000_000 + n++, randomBytes: (size) => new Uint8Array(size).fill(n) });
  const chat = createGuideChat({ createStore, factory: ids, lang: () => lang });
  return { chat, setLang: (l: Language) => (lang = l), last: () => chat.state.getState().messages.at(-1)! };
}

const howTo = (n: number) => HOW_TO_REPLIES[n - 1].reply;
const text = (reply: Paragraphs, lang: Language) => reply[lang].join('\n\n');

describe('guide replies', () => {
  it.each<[string, Paragraphs, boolean]>([
    ['どこで何ができますか', howTo(1), false],
    ['What can I do, and where?', howTo(1), false],
    ['記録はどこに貯まりますか', howTo(2), false],
    ['Where does the record pile up?', howTo(2), false],
    ['この数値は何を測っていますか', howTo(3), false],
    ['What do these numbers measure?', howTo(3), false],
    ['weight は何に効きますか', howTo(4), false],
    ['What does weight affect?', howTo(4), false],
    ['塗り足しはどちら側に付きますか', howTo(6), false],
    ['Which sides get the bleed?', howTo(6), false],
    ['ラフはいつ出せますか', howTo(7), false],
    ['When can I get a rough?', howTo(7), false],
    ['絵はどうやってコマの形になりますか', howTo(8), false],
    ["How does the art take the panel's shape?", howTo(8), false],
    ['写植はどこで直しますか', WORK_REPLY.reply, true],
    ['Where do I edit the lettering?', howTo(1), false],
    ['通れば良いページですか', FALLBACK_REPLY, true],
    ['Does passing make it a good page?', FALLBACK_REPLY, true],
    ['構図が弱い', WORK_REPLY.reply, true],
    ['構図を検査で測れますか', WORK_REPLY.reply, true],
    ['フキダシの絵はどうなりますか', howTo(5), false],
    ['Can I start?', howTo(8), false],
    ['HOW DO I START', howTo(1), false],
    ['save as pdf', howTo(6), false],
    ['ねこ', FALLBACK_REPLY, true],
  ])('%s', (question, reply, handoff) => {
    for (const lang of ['ja', 'en'] as const) {
      const { chat, last } = setup(lang);
      chat.send(question);
      const answer = last();
      expect(answer.role).toBe('assistant');
      expect(answer.text.startsWith(text(reply, lang))).toBe(true);
      expect(answer.handoff).toBe(handoff ? question : undefined);
      if (!handoff) expect(answer.text).toBe(text(reply, lang));
    }
  });

  it('ends a work question with a hand-off link named by the reply', () => {
    const { chat, last } = setup();
    chat.send('  構図が弱い\n');
    const [question, reply] = chat.state.getState().messages;
    expect(question).toMatchObject({ role: 'user', text: '構図が弱い' });
    expect(reply.handoff).toBe('構図が弱い');
    expect(slugOf(reply.id)).toBe(`m-${reply.id}`);
    expect(last().text).toBe(`${text(WORK_REPLY.reply, 'ja')}\n\n[左のチャットへ引き渡す](morv:handoff/m-${reply.id})`);
    expect(chat.handoffOf(`m-${reply.id}`)).toBe('構図が弱い');
  });

  it('posts the hand-off label in English in the English interface', () => {
    const { chat, last } = setup('en');
    chat.send('hmm');
    expect(last().text).toMatch(/\n\n\[Hand this to the chat\]\(morv:handoff\/m-[0-9a-f-]+\)$/);
  });

  it.each(['', '   ', '\n\t'])('ignores the blank question %j', (blank) => {
    const { chat } = setup();
    chat.send(blank);
    expect(chat.state.getState().messages).toEqual([]);
  });

  it('keeps shown replies in the language they were posted in', () => {
    const { chat, setLang } = setup('ja');
    chat.send('記録');
    setLang('en');
    chat.send('record');
    const texts = chat.state.getState().messages.map((m) => m.text);
    expect(texts).toEqual(['記録', text(howTo(2), 'ja'), 'record', text(howTo(2), 'en')]);
  });
});

describe('guide state', () => {
  it.each<[string, string, number]>([
    ['the chosen persona keeps the conversation', 'yokoito', 2],
    ['another persona empties it', 'tateito', 0],
    ['an unknown persona changes nothing', 'nobody', 2],
  ])('%s', (_name, id, count) => {
    const { chat } = setup();
    chat.send('ねこ');
    chat.pick(id);
    const { guide, messages } = chat.state.getState();
    expect(messages).toHaveLength(count);
    expect(guide).toBe(id === 'tateito' ? 'tateito' : 'yokoito');
  });

  it('opens, closes and resets', () => {
    const { chat } = setup();
    expect(chat.state.getState()).toEqual({ open: false, guide: 'yokoito', messages: [] });
    chat.toggle();
    expect(chat.state.getState().open).toBe(true);
    chat.send('ねこ');
    chat.reset();
    chat.close();
    expect(chat.state.getState()).toEqual({ open: false, guide: 'yokoito', messages: [] });
  });

  it('draws a fresh id for every message', () => {
    const { chat } = setup();
    chat.send('ねこ');
    chat.send('いぬ');
    const ids = chat.state.getState().messages.map((m) => m.id);
    expect(new Set(ids).size).toBe(4);
  });
});

describe('hand-off', () => {
  it('closes the guide, then gives the question to the studio chat', () => {
    const { chat, last } = setup();
    const say = vi.fn(() => {
      expect(chat.state.getState().open).toBe(false);
    });
    chat.toggle();
    chat.send('ねこの話');
    const links = handoffLinks(chat, say);
    const slug = slugOf(last().id);
    expect(links.has(slug)).toBe(true);
    links.open(slug);
    expect(say).toHaveBeenCalledWith('ねこの話');
  });

  it.each<[string, (ids: string[]) => string]>([
    ['a slug no message holds', () => 'm-nothing'],
    ["the author's own message", (ids) => slugOf(ids[0])],
    ['a how-to reply', (ids) => slugOf(ids[1])],
  ])('opens nothing for %s', (_name, slugFor) => {
    const { chat } = setup();
    const say = vi.fn();
    chat.toggle();
    chat.send('記録');
    const slug = slugFor(chat.state.getState().messages.map((m) => m.id));
    const links = handoffLinks(chat, say);
    expect(chat.handoffOf(slug)).toBeNull();
    expect(links.has(slug)).toBe(false);
    links.open(slug);
    expect(say).not.toHaveBeenCalled();
    expect(chat.state.getState().open).toBe(true);
  });
});

describe('starters and personas', () => {
  it.each<[string, Language, string[]]>([
    ['check', 'ja', ['この数値は何を測っていますか', '通れば良いページですか', 'どこで何ができますか', '記録はどこに貯まりますか']],
    ['press', 'en', ['Which sides get the bleed?', 'What can I do, and where?', 'Where does the record pile up?']],
    ['story', 'ja', ['どこで何ができますか', '記録はどこに貯まりますか']],
    ['layout', 'en', ['What can I do, and where?', 'Where does the record pile up?']],
  ])('starters of %s in %s', (stage, lang, expected) => expect(startersOf(stage, lang)).toEqual(expected));

  it('reads a persona in the asked language, and null for an unknown id', () => {
    expect(personaOf('tateito', 'en')).toEqual({
      id: 'tateito',
      name: 'タテイト',
      glyph: 'タ',
      color: '#5a7aa8',
      intro: 'Precise. Reads every number out.',
      sample: '6 panels, size spread 4.4, coverage 95%. The ranges are 5–8, at least 1.1, and 82–99%.',
    });
    expect(personaOf('yokoito', 'ja')?.intro).toBe('落ち着いていて、先に紙面を見せてくれる人。');
    expect(personaOf('nobody', 'ja')).toBeNull();
  });
});
