// The stage tabs with an edge button at each end that scrolls the strip.
import { useEffect, useRef } from 'react';
import { STAGES, stageName, uiText } from '../../../text';
import type { PaneProps } from '../props';

export const TAB_SCROLL = 160;
/** How much of the neighbouring tab shows beside a tab scrolled into view. */
const TAB_MARGIN = 24;

/**
 * The strip's scroll offset that shows a tab spanning [start, start + width)
 * of the strip's content in a view `view` px wide now at `scroll`; unchanged
 * when the tab is already in view, its start kept when it cannot fit whole.
 */
export function scrollToShow(scroll: number, view: number, start: number, width: number, margin = TAB_MARGIN): number {
  let next = scroll;
  if (start + width + margin > next + view) next = start + width + margin - view;
  if (start - margin < next) next = start - margin;
  return Math.max(0, next);
}

export function TabStrip({ state, actions }: PaneProps) {
  const list = useRef<HTMLDivElement | null>(null);
  const { lang } = state;
  const scroll = (left: number) => list.current?.scrollBy({ left, behavior: 'smooth' });
  // Whichever way the stage changed (a tab, the chat, the reader), its tab is
  // shown, and shown again when the strip or the tab changes size (a narrower
  // window, the web font arriving, another language).
  useEffect(() => {
    const strip = list.current;
    const tab = strip?.querySelector<HTMLElement>('[aria-selected="true"]');
    if (!strip || !tab) return;
    const show = () => {
      const start = tab.getBoundingClientRect().left - strip.getBoundingClientRect().left + strip.scrollLeft;
      const left = scrollToShow(strip.scrollLeft, strip.clientWidth, start, tab.offsetWidth);
      if (Math.abs(left - strip.scrollLeft) >= 1) strip.scrollTo({ left, behavior: 'smooth' });
    };
    if (typeof ResizeObserver === 'undefined') return show();
    const observer = new ResizeObserver(show);
    observer.observe(strip);
    observer.observe(tab);
    return () => observer.disconnect();
  }, [state.stage]);
  return (
    <div className="tabs-wrap">
      <button type="button" className="tabs-edge" aria-label={uiText('prevStage', lang)} onClick={() => scroll(-TAB_SCROLL)}>
        ‹
      </button>
      <div className="tabs" role="tablist" aria-label={uiText('stages', lang)} ref={list}>
        {STAGES.map((stage, i) => (
          <button
            key={stage.id}
            type="button"
            role="tab"
            aria-selected={stage.id === state.stage}
            className={stage.id === state.stage ? 'on' : undefined}
            onClick={() => actions.selectStage(stage.id)}
          >
            <span className="n">{i + 1}</span> {stageName(stage.id, lang)}
            {stage.id === 'check' && state.report.total > 0 && (
              <>
                {' '}
                <span className="tab-count flag">{state.report.total}</span>
              </>
            )}
          </button>
        ))}
      </div>
      <button type="button" className="tabs-edge" aria-label={uiText('nextStage', lang)} onClick={() => scroll(TAB_SCROLL)}>
        ›
      </button>
    </div>
  );
}
