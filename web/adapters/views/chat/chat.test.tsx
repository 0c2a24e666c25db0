import { renderToStaticMarkup } from 'react-dom/server';
import { describe, expect, it, vi } from 'vitest';
import { panelIdOfLabel, type Panel } from '../../../model';
import type { StudioActions, StudioMessage } from '../../../studio';
import { harness, WORK_EMPTY } from '../../../testing/studio';
import { ChatMessage } from './ChatMessage';
import { Composer, type ComposerProps } from './Composer';
import { actButtons, composerSends, whoLine } from './chatModel';
import { StudioChatPane } from './StudioChatPane';
import { buttons, findAll, textOf } from './walk.test-data';

const PANEL: Panel = { id: 'x', label: 'p1-2', camera: { shot: 'bust', angle: 'eye-level' }, poly: [] } as unknown as Panel;

function composer(over: Partial<ComposerProps> = {}) {
  const props: ComposerProps = {
    lang: 'ja',
    panel: null,
    draft: '',
    onDraft: vi.fn(),
    onSend: vi.fn(),
    onDetach: vi.fn(),
    ...over,
  };
  return { props, tree: Composer(props) };
}

describe('composer keys', () => {
  it.each([
    [{ key: 'Enter' }, true],
    [{ key: 'Enter', shiftKey: true }, false],
    [{ key: 'Enter', isComposing: true }, false],
    [{ key: 'Enter', keyCode: 229 }, false],
    [{ key: 'a' }, false],
  ])('%o sends: %s', (event, sends) => {
    expect(composerSends(event)).toBe(sends);
  });

  it('Enter sends the draft as typed and keeps its line break out; Shift+Enter lets the break in', () => {
    const { props, tree } = composer({ draft: '検査して' });
    const [area] = findAll(tree, (el) => el.type === 'textarea');
    const onKeyDown = area.props.onKeyDown as (e: unknown) => void;
    const plain = { nativeEvent: { key: 'Enter' }, preventDefault: vi.fn() };
    onKeyDown(plain);
    expect(plain.preventDefault).toHaveBeenCalled();
    expect(props.onSend).toHaveBeenCalledWith('検査して');
    const shifted = { nativeEvent: { key: 'Enter', shiftKey: true }, preventDefault: vi.fn() };
    onKeyDown(shifted);
    expect(shifted.preventDefault).not.toHaveBeenCalled();
    expect(props.onSend).toHaveBeenCalledTimes(1);
  });
});

describe('composer context', () => {
  it('without a selected panel shows the hint and no chips', () => {
    const { tree } = composer();
    expect(buttons(tree).map(textOf)).toEqual(['送信']);
    expect(renderToStaticMarkup(tree)).toContain('紙面のコマを押すと、そのコマの話になります');
  });

  it('with a panel: the tag, the remove button and three chips that send their own text', () => {
    const { props, tree } = composer({ panel: PANEL, draft: 'typed' });
    const html = renderToStaticMarkup(tree);
    expect(html).toContain('p1-2・');
    expect(html).toContain('aria-label="外す"');
    const chips = buttons(tree).filter((b) => b.props.className === 'pill');
    expect(chips.map(textOf)).toEqual(['大ゴマが弱い', '読み順が逆行する', '絵が指示と違う']);
    (chips[0].props.onClick as () => void)();
    expect(props.onSend).toHaveBeenCalledWith('大ゴマが弱い');
    const detach = buttons(tree).find((b) => b.props['aria-label'] === '外す');
    (detach?.props.onClick as () => void)();
    expect(props.onDetach).toHaveBeenCalled();
  });

  it('a chip pressed with p1-2 selected posts its text with the label in front', async () => {
    const { studio, s } = harness();
    const id = panelIdOfLabel(s().nemu, 'p1-2');
    studio.selectPanel(id);
    const { tree } = composer({ panel: PANEL, onSend: (t) => void studio.say(t) });
    (buttons(tree).find((b) => textOf(b) === '読み順が逆行する')?.props.onClick as () => void)();
    await Promise.resolve();
    expect(s().messages[2]).toMatchObject({ me: true, text: '［p1-2］読み順が逆行する' });
  });
});

describe('chat message', () => {
  const actions = { take: vi.fn(async () => {}) } as unknown as StudioActions;
  const proposal = { kind: '分割木の案', lines: [['段', '3段 / 6コマ']] as const, acts: ['採る', 'やめる'] };

  it.each([
    [{}, ['pill go', 'pill'], [false, false], ['採る', 'やめる']],
    [{ taken: 'やめる' }, ['pill done', 'pill done'], [true, true], ['採る', '✓ やめる']],
  ])('acts of %o', (extra, classes, disabled, texts) => {
    const buttonsOf = actButtons({ ...proposal, ...extra });
    expect(buttonsOf.map((b) => b.className)).toEqual(classes);
    expect(buttonsOf.map((b) => b.disabled)).toEqual(disabled);
    expect(buttonsOf.map((b) => b.text)).toEqual(texts);
  });

  it.each([
    [{}, 'AI'],
    [{ model: 'gpt-image-1' }, 'AI ・ gpt-image-1'],
  ])('who line of %o', (message, who) => {
    expect(whoLine(message)).toBe(who);
  });

  it('pressing an act takes it by the message id; once taken the record hint follows', () => {
    const { s } = harness();
    const open: StudioMessage = { id: 'm1', me: false, text: 'x', proposal };
    const tree = ChatMessage({ message: open, state: s(), actions });
    (buttons(tree)[1].props.onClick as () => void)();
    expect(actions.take).toHaveBeenCalledWith('m1', 'やめる');
    const taken = renderToStaticMarkup(
      <ChatMessage message={{ ...open, proposal: { ...proposal, taken: '採る' } }} state={s()} actions={actions} />,
    );
    expect(taken.match(/disabled=""/g)).toHaveLength(2);
    expect(taken).toContain('✓ 採る');
    expect(taken).toContain('採ったので記録に残りました');
  });

  it('gauges and flags follow the page on view, and show nothing without one', async () => {
    const message: StudioMessage = { id: 'g', me: false, text: 'x', gauges: true, flags: true };
    const { studio, s } = harness();
    const html = renderToStaticMarkup(<ChatMessage message={message} state={s()} actions={actions} />);
    expect(html.match(/class="range"/g)).toHaveLength(7);
    expect(html).toContain('指摘（押すと紙面のそのコマが光る）');

    await studio.selectWork(WORK_EMPTY);
    const none = renderToStaticMarkup(<ChatMessage message={message} state={s()} actions={actions} />);
    expect(none).not.toContain('class="prop"');
  });

  it('shows author text as text, never as markup, and names the stage it opened', () => {
    const { s } = harness();
    const html = renderToStaticMarkup(
      <ChatMessage message={{ id: 'a', me: true, text: '<img src=x onerror=alert(1)>', stage: 'tree' }} state={s()} actions={actions} />,
    );
    expect(html).toContain('class="msg user"');
    expect(html).toContain('&lt;img');
    expect(html).not.toContain('<img');
    expect(html).toContain('▸ 工程「');
    expect(html).not.toContain('class="who"');
  });
});

describe('studio chat pane', () => {
  it('draws the opening messages and the composer', () => {
    const { studio, s } = harness();
    const html = renderToStaticMarkup(<StudioChatPane state={s()} actions={studio} />);
    expect(html).toMatch(/^<section class="pane chat"><div class="messages">/);
    expect(html.match(/class="msg (user|assistant)"/g)).toHaveLength(2);
    expect(html).toContain('placeholder="指示する・相談する（Enter で送信）\n例: 「検査して」「写植を見たい」「分担は？」"');
    expect(html).toContain('<button type="submit">送信</button>');
  });
});
