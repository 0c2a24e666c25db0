import { renderToStaticMarkup } from 'react-dom/server';
import { describe, expect, it } from 'vitest';
import type { Event } from '../../../events';
import { EventRow, eventTime, RecordList, recentEvents } from './EventRow';

const AT = '2026-12-16T09:05:00.000Z';
const CAUSE = '0199f4c0-aaaa-7000-8000-000000000001';

function event(n: number, extra: Partial<Event> = {}): Event {
  return {
    id: `0199f4c0-0000-7000-8000-${String(n).padStart(12, '0')}`,
    workId: 'w',
    context: 'check',
    type: `t${n}`,
    schemaVersion: 1,
    at: AT,
    actor: { kind: 'user' },
    payload: {},
    ...extra,
  };
}

describe('record list', () => {
  it('shows the last 6 of 9 events, newest first', () => {
    const nine = Array.from({ length: 9 }, (_, k) => k + 1);
    expect(recentEvents(nine)).toEqual([9, 8, 7, 6, 5, 4]);
    const html = renderToStaticMarkup(<RecordList events={nine.map((n) => event(n))} lang="ja" />);
    expect(html.match(/class="ev"/g)).toHaveLength(6);
    expect(html.indexOf('check / t9')).toBeLessThan(html.indexOf('check / t4'));
    expect(html).not.toContain('check / t3<');
  });

  it('says nothing happened yet with emphasis', () => {
    expect(renderToStaticMarkup(<RecordList events={[]} lang="ja" />)).toContain('チャットで<strong>採る</strong>と');
  });
});

describe('event row', () => {
  it('shows an AI model and the start of the causing id on their own lines', () => {
    const html = renderToStaticMarkup(
      <EventRow event={event(1, { actor: { kind: 'ai', model: 'gpt-5.2' }, causationId: CAUSE })} lang="ja" />,
    );
    expect(html).toContain('<span class="who a">AI</span>');
    expect(html).toMatch(/check \/ t1<br\/><span[^>]*>gpt-5\.2<\/span><br\/><span[^>]*>↳ きっかけ: 0199f4c0<\/span>/);
  });

  it('marks the author and has no extra lines', () => {
    const html = renderToStaticMarkup(<EventRow event={event(2)} lang="en" />);
    expect(html).toContain('<span class="who h">Human</span>');
    expect(html).not.toContain('<br/>');
  });

  it.each([
    ['not a date', 'not a date'],
    ['', ''],
  ])('shows a time that is no date as written: %j', (at, shown) => expect(eventTime(at, 'ja')).toBe(shown));

  // Local 14:51 and 09:05 on the machine running the test, whatever its zone and locale.
  const afternoon = new Date(2026, 11, 16, 14, 51).toISOString();
  const morning = new Date(2026, 11, 16, 9, 5).toISOString();
  it.each([
    [afternoon, 'ja', '14:51'],
    [afternoon, 'en', '02:51 PM'],
    [morning, 'ja', '09:05'],
    [morning, 'en', '09:05 AM'],
  ] as const)('shows %s in the interface language %s as %s', (at, lang, shown) => {
    expect(eventTime(at, lang)).toBe(shown);
  });

  it('writes the row\'s time in the language it is given', () => {
    const row = (lang: 'ja' | 'en') => renderToStaticMarkup(<EventRow event={event(3, { at: afternoon })} lang={lang} />);
    expect(row('ja')).toContain('<span class="t">14:51</span>');
    expect(row('en')).toContain('<span class="t">02:51 PM</span>');
  });
});
