import { renderToStaticMarkup } from 'react-dom/server';
import { describe, expect, it, vi } from 'vitest';
import { artKey, type ArtQueueItem } from '../../../art';
import type { Runtime, StudioActions, StudioState } from '../../../studio';
import { DESKTOP_START_COMMAND } from '../../../art';
import { uiText, type UiKey } from '../../../text';
import { harness, WORK_EMPTY } from '../../../testing/studio';
import { buttons, textOf } from '../chat/walk.test-data';
import { ArtCard, type ArtCardProps } from './ArtCard';
import { ArtPane } from './ArtPane';
import { artPaneModel, failureLine, togglePrompt } from '../../../views';

const SHA = 'a'.repeat(64);

function item(label: string, rough: boolean, state: ArtQueueItem['state'], note?: ArtQueueItem['note']): ArtQueueItem {
  return { id: `${label}-${rough}-${state}`, pageNo: 1, label, rough, mark: 'm', state, ...(note ? { note } : {}) };
}

function stateWith(over: Partial<StudioState> = {}): StudioState {
  const s = harness().s();
  return { ...s, ...over };
}

const withArt = (label: string, rough: boolean, url: string | null): Partial<StudioState> => {
  const s = harness().s();
  return { art: { [artKey(s.nemu.id, label, rough)]: SHA }, artUrls: url === null ? {} : { [SHA]: url } };
};

const row = (m: ReturnType<typeof artPaneModel>, label: string) => m?.rows.find((r) => r.label === label);

describe('art pane model', () => {
  it.each<[Runtime, boolean | null, boolean, UiKey | null, boolean]>([
    ['browser', null, false, null, false],
    ['browser', false, false, 'artCannotRunHere', true],
    ['desktop', null, false, null, false],
    ['desktop', true, false, null, false],
    ['desktop', false, false, 'artAgentMissing', true],
    // no answer yet: the ask stays open, and pressing it checks again
    ['desktop', null, true, 'artAgentSilent', false],
  ])('%s, artAvailable %s, silent %s: card %s, asks disabled %s', (runtime, available, silent, card, disabled) => {
    for (const lang of ['ja', 'en'] as const) {
      const m = artPaneModel(stateWith({ runtime, lang, artAvailable: available, artSilent: silent }), true);
      expect(m?.notice).toBe(card === null ? null : uiText(card, lang));
      expect(m?.askDisabled).toBe(disabled);
    }
  });

  it.each(['ja', 'en'] as const)('on the desktop (%s) the card names codex and never sends the author to the app', (lang) => {
    const missing = uiText('artAgentMissing', lang);
    const silent = uiText('artAgentSilent', lang);
    for (const text of [missing, silent]) {
      expect(text).toContain('`codex --version`');
      expect(text).not.toContain(DESKTOP_START_COMMAND);
    }
    expect(missing).not.toBe(silent);
  });

  it('lists the page on view with its heading', () => {
    const m = artPaneModel(stateWith(), true);
    expect(m?.heading).toBe('ラフ — P.1 に 6コマ');
    expect(m?.rows.map((r) => r.label)).toEqual(['p1-1', 'p1-2', 'p1-3', 'p1-4', 'p1-5', 'p1-6']);
    expect(artPaneModel(stateWith(), false)?.heading).toBe('仕上げ — P.1 に 6コマ');
  });

  it.each([
    [0, '**構成を先に判断してから絵を見てください。** 絵が詳しいとページが「できている」ように見えて、弱いコマ割りを通してしまいます。'],
    [2, '**構成を先に判断してから絵を見てください。** 絵が詳しいとページが「できている」ように見えて、弱いコマ割りを通してしまいます。 **このページには指摘が 2件あります。**'],
  ])('with %i flags on the page the hint reads %s', (count, hint) => {
    const s = stateWith();
    const issue = s.report.pages[0].issues[0] ?? ({ code: 'panels-too-few' } as never);
    const pages = [{ ...s.report.pages[0], issues: Array.from({ length: count }, () => issue) }, ...s.report.pages.slice(1)];
    expect(artPaneModel({ ...s, report: { ...s.report, pages } }, true)?.hint).toBe(hint);
  });

  it('a work without pages shows nothing', async () => {
    const { studio, s } = harness();
    await studio.selectWork(WORK_EMPTY);
    expect(artPaneModel(s(), true)).toBeNull();
  });

  it.each([
    ['rough art on the rough stage', withArt('p1-2', true, 'blob:r'), true, 'blob:r', '描き直す'],
    ['rough art on the final stage', withArt('p1-2', true, 'blob:r'), false, null, '絵を頼む'],
    ['final art on the final stage', withArt('p1-2', false, 'blob:f'), false, 'blob:f', '描き直す'],
    ['art read back as null', withArt('p1-2', true, null), true, null, '絵を頼む'],
  ])('%s', (_name, over, rough, image, ask) => {
    const r = row(artPaneModel(stateWith(over), rough), 'p1-2');
    expect(r?.image).toBe(image);
    expect(r?.askText).toBe(ask);
  });

  it('a panel that failed once and succeeded later shows both the image and the failure', () => {
    const queue = [item('p1-2', true, 'failed', 'refused'), item('p1-2', true, 'done')];
    const r = row(artPaneModel(stateWith({ ...withArt('p1-2', true, 'blob:r'), queue }), true), 'p1-2');
    expect(r?.image).toBe('blob:r');
    expect(r?.failure).toBe('▸ 取れませんでした（refused）。**構図を変えると通ることがあります。**');
  });

  it.each([
    [[item('p1-2', true, 'failed', 'no-tool'), item('p1-2', true, 'failed', 'died')], true, 'en', '▸ Nothing came back (no-tool). **Changing the composition often gets it through.**'],
    [[item('p1-2', true, 'failed', 'store-failed')], true, 'en', '▸ Nothing came back (store-failed). **Changing the composition often gets it through.**'],
    [[item('p1-2', true, 'failed')], true, 'en', '▸ Nothing came back (). **Changing the composition often gets it through.**'],
    [[item('p1-2', false, 'failed', 'died')], true, 'en', null],
    [[item('p1-3', true, 'failed', 'died')], true, 'en', null],
    [[item('p1-2', true, 'running')], true, 'en', null],
  ] as const)('failure line %#', (queue, rough, lang, text) => {
    expect(failureLine(queue, 'p1-2', rough, lang)).toBe(text);
  });

  it('a rough run for p1-2 shows on the final stage as busy, and every ask waits', () => {
    const queue = [item('p1-2', true, 'running'), item('p1-4', false, 'waiting'), item('p1-1', true, 'failed', 'died')];
    const m = artPaneModel(stateWith({ queue, artAvailable: true }), false);
    expect(m?.busy).toBe('**生成中… p1-2**（ラフ）。**1枚2〜3分**かかります。残り 2件。');
    expect(m?.askDisabled).toBe(true);
  });

  it('waiting items alone do not hold the asks', () => {
    const m = artPaneModel(stateWith({ queue: [item('p1-4', false, 'waiting')] }), true);
    expect(m?.busy).toBeNull();
    expect(m?.askDisabled).toBe(false);
  });

  it.each([
    [null, 'p1-2', 'p1-2'],
    ['p1-2', 'p1-2', null],
    ['p1-2', 'p1-3', 'p1-3'],
  ])('prompt open %s, pressing %s leaves %s open', (open, pressed, after) => {
    expect(togglePrompt(open, pressed)).toBe(after);
  });
});

describe('art card', () => {
  function card(over: Partial<ArtCardProps> = {}) {
    const props: ArtCardProps = {
      row: { label: 'p1-2', camera: 'バスト', image: null, failure: null, askText: '絵を頼む' },
      lang: 'ja',
      askDisabled: false,
      open: false,
      prompt: null,
      onAsk: vi.fn(),
      onTogglePrompt: vi.fn(),
      ...over,
    };
    return { props, tree: ArtCard(props) };
  }

  it('asks and toggles the prompt through its two buttons', () => {
    const { props, tree } = card();
    const [ask, prompt] = buttons(tree);
    expect([textOf(ask), textOf(prompt)]).toEqual(['絵を頼む', '渡す文を見る']);
    (ask.props.onClick as () => void)();
    (prompt.props.onClick as () => void)();
    expect(props.onAsk).toHaveBeenCalledTimes(1);
    expect(props.onTogglePrompt).toHaveBeenCalledTimes(1);
  });

  it('an open prompt is shown as plain preformatted text', () => {
    const html = renderToStaticMarkup(card({ open: true, prompt: 'line 1\n<b>line 2</b>' }).tree);
    expect(html).toContain('渡す文を閉じる');
    expect(html).toContain('<pre class="prompt">line 1\n&lt;b&gt;line 2&lt;/b&gt;</pre>');
  });

  it('draws the image with the label as its text', () => {
    const html = renderToStaticMarkup(card({ row: { label: 'p1-2', camera: 'c', image: 'blob:x', failure: null, askText: '描き直す' } }).tree);
    expect(html).toContain('<img class="artshot" src="blob:x" alt="p1-2"/>');
  });
});

describe('art pane', () => {
  const actions = { promptFor: vi.fn(() => 'p'), requestArt: vi.fn() } as unknown as StudioActions;

  it('in browser mode, after init, shows the card and disables every ask', () => {
    const html = renderToStaticMarkup(<ArtPane state={stateWith({ artAvailable: false })} actions={actions} rough />);
    expect(html).toContain('border-color:var(--gold)');
    expect(html.match(/class="pill go" disabled=""/g)).toHaveLength(6);
  });

  it('on the desktop, while the agent has not answered, says so and leaves every ask open', () => {
    const state = stateWith({ runtime: 'desktop', artAvailable: null, artSilent: true });
    const html = renderToStaticMarkup(<ArtPane state={state} actions={actions} rough />);
    expect(html).toContain('border-color:var(--gold)');
    expect(html).toContain('codex');
    expect(html).not.toContain(DESKTOP_START_COMMAND);
    expect(html).not.toContain('disabled');
  });

  it('before init has answered, asks are enabled and no card warns', () => {
    const html = renderToStaticMarkup(<ArtPane state={stateWith({ artAvailable: null })} actions={actions} rough={false} />);
    expect(html).not.toContain('var(--gold)');
    expect(html).not.toContain('disabled');
    expect(html).toContain('<h4>仕上げ — P.1 に 6コマ</h4>');
  });
});
