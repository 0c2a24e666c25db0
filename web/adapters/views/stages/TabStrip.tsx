// The stage tabs with an edge button at each end that scrolls the strip.
import { useRef } from 'react';
import { STAGES, stageName, uiText } from '../../../text';
import type { PaneProps } from './props';

export const TAB_SCROLL = 160;

export function TabStrip({ state, actions }: PaneProps) {
  const list = useRef<HTMLDivElement | null>(null);
  const { lang } = state;
  const scroll = (left: number) => list.current?.scrollBy({ left, behavior: 'smooth' });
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
