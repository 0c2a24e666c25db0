import type { ReactElement } from 'react';
import { renderToStaticMarkup } from 'react-dom/server';
import { describe, expect, it, vi } from 'vitest';
import type { Issue } from '../../../check';
import { issueKey, type StudioActions, type StudioState } from '../../../studio';
import { harness } from '../../../testing/studio';
import { buttonsOf, textOf } from './elements.test-data';
import { IssueRowBody, IssueRows, type IssueRowBodyProps } from './IssueRows';
import { canRecord, CLOSED_REASON, reasonKey, reasonStep } from './reason';

const ISSUE: Issue = { code: 'panel-absent', panel: 'p1-2' };

function body(extra: Partial<IssueRowBodyProps> = {}): IssueRowBodyProps {
  return {
    lang: 'ja',
    message: 'msg',
    code: ISSUE.code,
    decision: null,
    reason: CLOSED_REASON,
    onStep: vi.fn(),
    onReveal: vi.fn(),
    onDecide: vi.fn(),
    ...extra,
  };
}

describe('reason field', () => {
  it.each([
    ['Enter with only spaces', { key: 'Enter' }, '   ', null],
    ['Enter with a reason', { key: 'Enter' }, ' 意図どおり ', 'record'],
    ['Enter while composing', { key: 'Enter', isComposing: true }, '意図', null],
    ['Escape', { key: 'Escape' }, 'draft', 'close'],
    ['a letter', { key: 'a' }, 'draft', null],
  ])('%s → %s', (_n, event, draft, want) => expect(reasonKey(event, draft)).toBe(want));

  it('keeps the draft when closed, so reopening shows it', () => {
    const typed = reasonStep(reasonStep(CLOSED_REASON, { kind: 'open' }), { kind: 'type', text: '狙い' });
    const reopened = reasonStep(reasonStep(typed, { kind: 'close' }), { kind: 'open' });
    expect(reopened).toEqual({ open: true, draft: '狙い' });
  });

  it('disables the record button while the reason is blank and never records it', () => {
    const props = body({ reason: { open: true, draft: '  ' } });
    expect(canRecord('  ')).toBe(false);
    const record = buttonsOf(IssueRowBody(props)).find((b) => textOf(b.props.children) === '記録する')!;
    expect(record.props.disabled).toBe(true);
    record.props.onClick!();
    expect(props.onDecide).not.toHaveBeenCalled();
  });

  it('records the reason as typed', () => {
    const props = body({ reason: { open: true, draft: ' 狙い ' } });
    buttonsOf(IssueRowBody(props)).find((b) => textOf(b.props.children) === '記録する')!.props.onClick!();
    expect(props.onDecide).toHaveBeenCalledWith('dismissed', ' 狙い ');
  });
});

describe('issue row', () => {
  it('offers fix and allow while undecided', () => {
    const props = body();
    const [reveal, fix, allow] = buttonsOf(IssueRowBody(props));
    fix.props.onClick!();
    allow.props.onClick!();
    expect(reveal.props.className).toBe('flagrow');
    expect(props.onDecide).toHaveBeenCalledWith('accepted');
    expect(props.onStep).toHaveBeenCalledWith({ kind: 'open' });
  });

  it.each([
    ['accepted', '▸ 直すとして記録しました'],
    ['dismissed', '▸ 承知の上で通しました'],
  ] as const)('once %s shows only its hint, and its message still reveals it', (decision, hint) => {
    const props = body({ decision });
    const html = renderToStaticMarkup(<IssueRowBody {...props} />);
    expect(html).toContain(`class="issue done ${decision}"`);
    expect(html).toContain(hint);
    expect(html).not.toContain('pill');
    const buttons = buttonsOf(IssueRowBody(props));
    expect(buttons).toHaveLength(1);
    buttons[0].props.onClick!();
    expect(props.onReveal).toHaveBeenCalledOnce();
  });

  it('reads the decision by the issue key and draws the message for the work', () => {
    const { studio, s } = harness();
    const state: StudioState = { ...s(), decided: { [issueKey(1, ISSUE)]: 'dismissed' } };
    const html = renderToStaticMarkup(
      <IssueRows state={state} actions={studio as StudioActions} pageNo={1} issues={[ISSUE, { code: 'single-panel' }]} />,
    );
    expect(html.match(/class="issue done dismissed"/g)).toHaveLength(1);
    expect(html.match(/class="issue"/g)).toHaveLength(1);
    expect(html).toContain('title="panel-absent"');
  });

  it('keys each row by its issue, so a row keeps its open reason when an issue before it goes away', () => {
    const { studio, s } = harness();
    const a: Issue = { code: 'balloon-without-reserve', panel: 'p1-1' };
    const b: Issue = { code: 'balloon-without-reserve', panel: 'p1-5' };
    const keys = (issues: Issue[]) => {
      const rows = IssueRows({ state: s(), actions: studio, pageNo: 1, issues }) as ReactElement<{ children: ReactElement[] }>;
      return rows.props.children.map((row) => row.key);
    };
    const [, before] = keys([a, b]);
    expect(keys([b])).toEqual([before]);
    expect(new Set(keys([a, a, b])).size).toBe(3);
  });

  it('says a page without flags is not thereby good', () => {
    const { studio, s } = harness();
    const html = renderToStaticMarkup(<IssueRows state={s()} actions={studio} pageNo={1} issues={[]} />);
    expect(html).toContain('このページの指摘は<strong>0件</strong>です。');
  });
});
