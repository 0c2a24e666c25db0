import { renderToStaticMarkup } from 'react-dom/server';
import { describe, expect, it } from 'vitest';
import type { Page, Panel, Story } from '../../../model';
import type { StudioState } from '../../../studio';
import { harness } from '../../../testing/studio';
import { STAGES } from '../../../text';
import { DocumentStage, paragraphs, pullText } from './DocumentStage';
import { panelRowText } from './PanelList';
import { panelFacts } from './SelectedPanel';
import { StagesPane } from './StagesPane';
import { scrollToShow } from './TabStrip';

const panel: Panel = {
  id: 'x',
  label: 'p1-1',
  camera: { shot: 'bust', angle: 'low-angle' },
  weight: null,
  poly: [],
};

const page = (panels: Panel[], bleed = 0): Page => ({
  page: 1,
  note: '',
  panels,
  metrics: { panels: panels.length, tilted: 0, deform: 0, bleed, fullrun: 0, ratio: 1, cov: 1 },
});

describe('beats card', () => {
  it.each([
    ['a last panel without weight', [panel], 0, 'バストアップ・あおり'],
    ['a weighted last panel on a bleeding page', [{ ...panel, weight: 4 }], 2, 'バストアップ・あおり（weight 4）・断ち切り 2'],
    ['a page without panels', [], 3, ''],
  ])('shows %s', (_n, panels, bleed, want) => expect(pullText(page(panels, bleed), 'ja')).toBe(want));
});

describe('panel rows', () => {
  it('lists only the facts a panel has', () => {
    expect(panelFacts(panel, 'en')).toEqual([['camera', 'Bust shot · Low angle']]);
    const full: Panel = {
      ...panel,
      weight: 3,
      fx: ['backlight', 'dust-cloud'],
      reserve: ['top-left', 'top'],
      bg: '教室',
      balloons: [
        { text: 'a\nb', at: [0, 0], tail: null },
        { text: 'c', at: [0, 0], tail: null },
      ],
    };
    expect(panelFacts(full, 'ja')).toEqual([
      ['camera', 'バストアップ・あおり'],
      ['effects', '逆光、土煙'],
      ['reserve', '左上と上部'],
      ['weight', '3（作者の重要度）'],
      ['background', '教室'],
      ['lines', 'a b / c'],
    ]);
  });

  it.each([
    [null, '  — Bust shot · Low angle'],
    [2, ' weight 2 — Bust shot · Low angle'],
  ])('the split tree row with weight %s', (weight, want) => expect(panelRowText({ ...panel, weight }, 'en')).toBe(want));
});

describe('document stage', () => {
  const story: Story = {
    title: 't',
    format: '読み切り',
    aim: '**一**つ目\n\n二つ目',
    body: ['本文'],
    rules: ['**決まり**'],
    chars: [{ id: 'c', name: '陽', age: 17, note: '主人公' }],
  };

  it('splits the aim at blank lines', () => expect(paragraphs(story.aim)).toEqual(['**一**つ目', '二つ目']));

  it('draws the story with its cast and rules', () => {
    const { studio, s } = harness();
    const html = renderToStaticMarkup(<DocumentStage state={{ ...s(), stage: 'story' }} actions={studio} story={story} />);
    expect(html).toContain('<p><strong>一</strong>つ目</p><p>二つ目</p>');
    expect(html).toContain('<span class="k">陽（17）</span><span>主人公</span>');
    expect(html).toContain('<strong>決まり</strong>');
  });

  it('names the work when it has no story', () => {
    const { studio, s } = harness();
    const html = renderToStaticMarkup(<DocumentStage state={{ ...s(), stage: 'story' }} actions={studio} story={null} />);
    expect(html).toContain('「work 00a1」の原作はまだ入っていません');
  });
});

describe('stages pane', () => {
  it.each(STAGES.map((stage) => [stage.id]))('draws the %s stage with its tabs and record', (id) => {
    const { studio, s } = harness();
    const state: StudioState = { ...s(), stage: id, panel: s().nemu.pages[0].panels[1].id };
    const html = renderToStaticMarkup(<StagesPane state={state} actions={studio} story={null} />);
    expect(html).toContain('<section class="pane stages">');
    expect(html.match(/role="tab"/g)).toHaveLength(9);
    expect(html).toContain('class="on"');
    expect(html).toContain('このコマ p1-2');
    expect(html).toContain('この作品に起きたこと');
  });

  it('counts the flags on the check tab', () => {
    const { studio, s } = harness();
    const report = { ...s().report, total: 3 };
    const html = renderToStaticMarkup(<StagesPane state={{ ...s(), report }} actions={studio} story={null} />);
    expect(html).toContain('<span class="tab-count flag">3</span>');
  });
});

describe('scrolling the current tab into view', () => {
  // a strip 300 px wide; tabs given by their start and width in its content
  it.each([
    ['a tab already in view stays put', 100, 200, 80, 100],
    ['a tab past the right end comes in with a margin', 0, 700, 90, 514],
    ['a tab past the left end comes in with a margin', 500, 100, 80, 76],
    ['the first tab scrolls back to the start', 200, 0, 80, 0],
    ['a tab wider than the strip shows its start', 0, 400, 500, 376],
  ])('%s', (_n, scroll, start, width, want) => expect(scrollToShow(scroll, 300, start, width)).toBe(want));
});
