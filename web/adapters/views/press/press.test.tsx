import { renderToStaticMarkup } from 'react-dom/server';
import { describe, expect, it } from 'vitest';
import { pressSheet, type PageSize } from '../../../model';
import { initialState } from '../../../studio/state';
import { fixtureWork, WORK_A } from '../../../testing/studio';
import { PressPane, exportThenPrint } from './PressPane';
import { PRINT_STYLE_ID, pressHowTo, pressPixels, pressSizeLine, printCss } from '../../../views';
import { installPrintStyle, removePrintStyle, type StyleHost } from './printStyle';

describe('press sheet', () => {
  it.each([
    ['B5 bleed 3', 'B5', 3, [188, 263], 3],
    ['bleed 0', 'B5', 0, [182, 257], 0],
    ['bleed −2', 'B5', -2, [182, 257], 0],
    ['no bleed given', 'B5', undefined, [188, 263], 3],
    ['A5 bleed 2.5', 'A5', 2.5, [153, 215], 2.5],
  ] as [string, PageSize, number | undefined, number[], number][])('%s', (_name, size, bleed, sheetMm, bleedMm) => {
    const sheet = pressSheet(size, bleed);
    expect(sheet.sheetMm).toEqual(sheetMm);
    expect(sheet.bleedMm).toBe(bleedMm);
  });

  it('draws B5 at about 687.87 × 971.34 px with an 11.34 px bleed', () => {
    const px = pressPixels(pressSheet('B5', 3));
    expect(px.pw).toBeCloseTo(687.874, 3);
    expect(px.ph).toBeCloseTo(971.339, 3);
    expect(px.bleedPx).toBeCloseTo(11.339, 3);
  });

  it('writes the print block in shortest decimals', () => {
    expect(printCss(pressSheet('A5', 2.5))).toBe(
      [
        '@media print {',
        '  @page { size: 153mm 215mm; margin: 0; }',
        '  .pagewrap { width: 153mm; height: 215mm; padding: 2.5mm; box-sizing: border-box; overflow: hidden; }',
        '  .page { width: 148mm; height: 210mm; aspect-ratio: auto; overflow: visible; }',
        '}',
      ].join('\n'),
    );
  });

  it('clips the page at the trim when there is no bleed', () => {
    const css = printCss(pressSheet('B5', 0));
    expect(css).toContain('size: 182mm 257mm;');
    expect(css).toContain('padding: 0mm;');
    expect(css).toContain('overflow: hidden; }\n}');
  });

  it.each([
    ['ja', '仕上がり **182×257mm** に塗り足し **3mm** を4辺へ足して、**188×263mm × 12ページ** で出ます。'],
    ['en', 'Trim **182×257mm** plus **3mm** of bleed on all four sides gives **188×263mm × 12 pages**.'],
  ] as const)('writes the size hint in %s', (lang, start) => {
    expect(pressSizeLine(pressSheet('B5', 3), 12, lang).startsWith(start)).toBe(true);
  });

  // A browser's dialog needs the paper set by hand; the desktop window's comes set.
  it.each([
    ['browser', 'ja', '印刷の窓で**「PDF として保存」**を選びます。用紙は **188×263mm**、余白は**なし**、**背景のグラフィック**を入れてください。'],
    ['browser', 'en', 'In the print dialog choose **Save as PDF**. Paper **188×263mm**, margins **none**, and turn **background graphics** on.'],
    ['desktop', 'ja', '印刷の窓で**「ファイルに出力」**を選びます。用紙は **188×263mm**、余白は**なし**に設定してあります。'],
    ['desktop', 'en', 'In the print dialog choose **Print to File**. Paper **188×263mm** and margins **none** are already set.'],
  ] as const)('tells how to save the PDF in a %s in %s', (runtime, lang, text) => {
    expect(pressHowTo(pressSheet('B5', 3), lang, runtime)).toBe(text);
  });
});

type FakeStyle = { id: string; textContent: string | null; remove(): void };

class FakeHead {
  readonly children: FakeStyle[] = [];
  appendChild(node: HTMLStyleElement) {
    const style = node as unknown as FakeStyle;
    style.remove = () => void this.children.splice(this.children.indexOf(style), 1);
    this.children.push(style);
    return style;
  }
}

function fakeDocument(): StyleHost & { head: FakeHead } {
  const head = new FakeHead();
  return {
    head,
    getElementById: (id) => head.children.find((c) => c.id === id) ?? null,
    createElement: () => ({ id: '', textContent: null }) as unknown as HTMLStyleElement,
  };
}

describe('print style element', () => {
  it('is created once, updated in place and removed', () => {
    const doc = fakeDocument();
    installPrintStyle(doc, 'a');
    installPrintStyle(doc, 'b');
    expect(doc.head.children.map((c) => [c.id, c.textContent])).toEqual([[PRINT_STYLE_ID, 'b']]);
    removePrintStyle(doc);
    expect(doc.head.children).toHaveLength(0);
    removePrintStyle(doc);
    installPrintStyle(doc, 'c');
    expect(doc.head.children.map((c) => c.textContent)).toEqual(['c']);
  });
});

describe('export', () => {
  it.each([
    ['after the record is stored', () => Promise.resolve()],
    ['also when recording failed', () => Promise.reject(new Error('store down'))],
  ])('opens the print dialog %s', async (_name, record) => {
    const calls: string[] = [];
    await exportThenPrint(
      () => record().finally(() => calls.push('recorded')),
      () => calls.push('print'),
    );
    expect(calls).toEqual(['recorded', 'print']);
  });

  it('prints once per export', async () => {
    let prints = 0;
    let records = 0;
    const exp = async () => void records++;
    await exportThenPrint(exp, () => prints++);
    await exportThenPrint(exp, () => prints++);
    expect([records, prints]).toEqual([2, 2]);
  });
});

describe('PressPane', () => {
  it('draws one sheet per page, padded by the bleed, with the press page view', () => {
    const work = fixtureWork(WORK_A, 3);
    const state = initialState('browser', 'ja', work, () => 'm');
    const html = renderToStaticMarkup(<PressPane state={state} actions={{ exportPress: async () => {} }} />);
    expect(html.match(/class="pagewrap"/g)).toHaveLength(3);
    expect(html).toMatch(/class="pagewrap" style="padding:11\.3385\d*px;overflow:hidden"/);
    expect(html).toContain('width:687.8740157480315px');
    expect(html).toContain('overflow:visible');
    expect(html).toContain('<button type="button" class="pill go">入稿用に書き出す（印刷 → PDF）</button>');
    expect(html).toContain('<strong>188×263mm × 3ページ</strong>');
    expect(html).not.toContain('clickable');
    expect(html).not.toContain('editable');
  });

  it('shows the hint of the runtime it runs in', () => {
    const work = fixtureWork(WORK_A, 3);
    const hint = (runtime: 'desktop' | 'browser') =>
      renderToStaticMarkup(
        <PressPane state={initialState(runtime, 'en', work, () => 'm')} actions={{ exportPress: async () => {} }} />,
      );
    expect(hint('desktop')).toContain('choose <strong>Print to File</strong>');
    expect(hint('desktop')).not.toContain('Save as PDF');
    expect(hint('browser')).toContain('choose <strong>Save as PDF</strong>');
    expect(hint('browser')).not.toContain('Print to File');
  });
});
