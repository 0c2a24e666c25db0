import { renderToStaticMarkup } from 'react-dom/server';
import { describe, expect, it } from 'vitest';
import type { Balloon, Page } from '../../../model';
import type { CheckReport } from '../../../check';
import { pagePixelSize } from '../../../layout';
import { BalloonView } from './BalloonView';
import { page, panel, rect } from './fixture.test-data';
import { PageView, type PageViewProps } from './PageView';
import { pageOnSheetSize, spreadSlots, SpreadPages, type SpreadViewProps } from './SpreadView';
import { pagePlan } from '../../../views';

const B5 = { trimMm: [182, 257] as const };
const pages: Page[] = [1, 2, 3].map((n) => page(n, [panel(1, { label: `p${n}-1`, id: `id-${n}` })]));

function spread(extra: Partial<SpreadViewProps> & { width?: number }) {
  const props: SpreadViewProps & { width: number } = {
    pages,
    characters: [],
    spread: 0,
    twoPage: true,
    direction: 'rtl',
    pageSize: 'B5',
    writingMode: 'vertical',
    view: 'frames',
    lang: 'ja',
    maxHeight: 360,
    width: 800,
    ...extra,
  };
  return renderToStaticMarkup(<SpreadPages {...props} />);
}

function pageHtml(extra: Partial<PageViewProps>) {
  const props: PageViewProps = {
    page: pages[0],
    characters: [],
    view: 'frames',
    size: { pw: 400, ph: 565 },
    paper: B5,
    writingMode: 'vertical',
    lang: 'ja',
    ...extra,
  };
  return renderToStaticMarkup(<PageView {...props} />);
}

describe('SpreadView', () => {
  it('draws no page while the observed width is 0', () => expect(spread({ width: 0 })).toBe(''));

  it.each([
    ['rtl', [1, null]],
    ['ltr', [null, 1]],
  ] as const)('puts the blank page of spread 0 where a %s work wants it', (direction, slots) => {
    expect(spreadSlots(pages, 0, true, direction).map((p) => p?.page ?? null)).toEqual(slots);
    const html = spread({ direction });
    const blank = html.indexOf('（表紙側・白紙）');
    const first = html.indexOf('data-page="1"');
    expect(blank).toBeGreaterThan(-1);
    // the inside cover faces P.1 from the binding side
    expect(direction === 'rtl' ? blank > first : blank < first).toBe(true);
  });

  it('draws only the one page of a spread in single-page mode', () => {
    const html = spread({ twoPage: false, spread: 1 });
    expect(html).toContain('data-page="2"');
    expect(html).not.toContain('page blank');
    expect(html.match(/class="page"/g)).toHaveLength(1);
  });

  it('gives each page the issues of its own report page', () => {
    const report: CheckReport = {
      pages: [
        { page: 2, issues: [{ code: 'panel-absent', panel: 'p2-1' }], metrics: {} as never },
        { page: 3, issues: [], metrics: {} as never },
      ],
      document: [],
      total: 1,
    };
    const html = spread({ spread: 1, view: 'check', report });
    expect(html.match(/class="flag"/g)).toHaveLength(1);
    expect(html).toMatch(/data-panel="p2-1"[^]*class="flag" style="top:8%;right:6%">1</);
  });
});

describe('press sheets in a spread', () => {
  it.each([
    ['two pages, width-bound', 900, 2000, 2],
    ['two pages, height-bound', 1400, 500, 2],
    ['one page', 500, 900, 1],
  ])('the sheets fill the room the pages alone would fill: %s', (_name, width, maxHeight, perRow) => {
    const room = pagePixelSize(B5, width, maxHeight, perRow);
    const used = (w: number, h: number) => Math.max((perRow * w) / (width - 14), h / maxHeight);
    const { pw, ph } = pageOnSheetSize(B5, 3, width, maxHeight, perRow);
    const bleed = (3 * pw) / 182;
    expect(used(pw + 2 * bleed, ph + 2 * bleed)).toBeLessThanOrEqual(1);
    expect(used(pw + 2 * bleed, ph + 2 * bleed)).toBeGreaterThan(used(room.pw, room.ph) - 0.01);
  });

  it('puts a press page with bleed on a sheet padded by the bleed, the page number below it', () => {
    const html = spread({ view: 'press', bleedMm: 3, twoPage: false });
    expect(html).toMatch(/<div class="sheet" style="padding:[\d.]+px"><div class="page"[^]*<\/div><\/div><div class="no">P.1</);
    expect(spread({ view: 'frames', bleedMm: 3 })).not.toContain('sheet');
  });
});

describe('PageView', () => {
  it('draws the blank page when there is no page', () => {
    expect(pageHtml({ page: null })).toBe(
      '<div class="page blank" style="width:400px;height:565px;flex:none">（表紙側・白紙）</div>',
    );
  });

  it('sizes the page, its font and overflow by view', () => {
    expect(pageHtml({})).toContain('width:400px;height:565px;font-size:8.6px;overflow:hidden');
    expect(pageHtml({ view: 'press' })).toContain('overflow:visible');
    expect(pageHtml({})).toContain('<div class="no">P.1</div>');
  });

  it('dims a flashback panel inside its clip box only', () => {
    const p = page(1, [panel(1, { fx: ['flashback'] })]);
    const html = pageHtml({ page: p, view: 'check', issues: [{ code: 'panel-absent', panel: 'p1-1' }] });
    expect(html).toMatch(/class="pclip" style="[^"]*opacity:0.42"/);
    expect(html.match(/opacity/g)).toHaveLength(1);
    expect(html).toMatch(/<\/div><svg class="pframe"/);
  });

  it('draws letters only outside the frames and check views, editable when moving is wired', () => {
    const p = page(1, [panel(1, { sfx: [{ text: 'ドン', at: [0.5, 0.5] }] })]);
    expect(pageHtml({ page: p, view: 'check' })).not.toContain('letters');
    expect(pageHtml({ page: p, view: 'tree' })).toContain('class="letters"');
    const editable = pageHtml({ page: p, view: 'letter', onMoveLetter: () => {}, letter: { pageNo: 1, label: 'p1-1', kind: 'sfx', index: 0 } });
    expect(editable).toContain('class="letters editable"');
    expect(editable).toContain('class="sfx sel grab"');
  });

  it('shows the art of the base layer, final before rough', () => {
    const art = { 'w:p1-1:rough': 'r', 'w:p1-1:final': 'f' };
    const artUrls = { r: 'data:image/png;base64,cg==', f: 'data:image/png;base64,Zg==' };
    const html = pageHtml({ view: 'art', art, artUrls, artWorkId: 'w' });
    expect(html).toContain('src="data:image/png;base64,Zg=="');
    expect(html).toContain('class="layer plate"');
    expect(pageHtml({ view: 'art', art, artUrls, artWorkId: 'w', artRough: true })).toContain('base64,cg==');
  });

  it('makes a panel a focusable button only when picking is wired', () => {
    expect(pageHtml({ onPickPanel: () => {} })).toMatch(/class="pwrap clickable"[^>]*role="button" tabindex="0"/);
    expect(pageHtml({})).not.toContain('role="button"');
  });

  it('hides panel text from a panel 71 px wide', () => {
    const narrow = page(1, [panel(1, { poly: rect(0, 0, 71 / 400, 0.2) })]);
    expect(pageHtml({ page: narrow, view: 'tree' })).not.toContain('class="cam"');
  });
});

describe('BalloonView', () => {
  function balloonHtml(b: Balloon, measured = { w: 40, h: 90 }, writingMode: 'vertical' | 'horizontal' = 'vertical') {
    const [letter] = pagePlan([panel(1, { balloons: [b] })]).letters;
    return renderToStaticMarkup(
      <BalloonView
        balloon={letter.balloon!}
        text={letter.text}
        pw={400}
        writingMode={writingMode}
        position={{ left: '10%', top: '20%' }}
        selected={false}
        movable={false}
        measured={measured}
      />,
    );
  }

  it.each([
    ['mono', { type: 'mono', tail: 'bottom' }, 0, 0],
    ['none', { type: 'none', tail: null }, 0, 0],
    ['thought without a tail', { type: 'thought', tail: null }, 1, 0],
    ['thought with a tail', { type: 'thought', tail: 'bottom-left' }, 1, 3],
    ['missing type as normal', { tail: 'top' }, 1, 0],
    ['double cloud', { type: 'cloud2', tail: 'left' }, 2, 0],
  ] as const)('%s draws %s outline paths and %s bubbles', (_name, b, paths, bubbles) => {
    const html = balloonHtml({ text: 'あ', at: [0.5, 0.5], ...b });
    expect(html.match(/<path /g)?.length ?? 0).toBe(paths);
    expect(html.match(/class="bubble"/g)?.length ?? 0).toBe(bubbles);
    if (paths > 0) expect(html).toContain('stroke-width="1.21"');
  });

  it('gets no fitted box when the text measures 0', () => {
    const html = balloonHtml({ text: '', at: [0.5, 0.5], tail: null }, { w: 0, h: 20 });
    expect(html).not.toContain('bshape');
    expect(html).not.toContain('padding');
  });

  it.each([
    ['vertical', 0.1, 'max-height:32%'],
    ['horizontal', 0.1, 'max-width:32%'],
    ['vertical', 0, null],
  ] as const)('limits a %s balloon of w %s', (mode, w, rule) => {
    const html = balloonHtml({ text: 'あ', at: [0.5, 0.5], tail: null, type: 'mono', w }, undefined, mode);
    if (rule) expect(html).toContain(rule);
    else expect(html).not.toMatch(/max-(height|width)/);
    expect(html).toContain(`writing-mode:${mode === 'vertical' ? 'vertical-rl' : 'horizontal-tb'}`);
  });
});
