// One panel: clipped layers with the art, outlines, marks and the flag badge.
import { memo, type KeyboardEvent } from 'react';
import type { PageIssue } from '../../../check';
import type { Character, Language } from '../../../model';
import type { ViewKind } from '../../../text';
import { clipPolygon, flagCount, flagPlace, panelMarks, panelTitle, type PanelPlan } from '../../../views';
import { OutlineView } from './OutlineView';

export interface PanelViewProps {
  readonly plan: PanelPlan;
  /** Position in the page's panel list, from 0. */
  readonly position: number;
  readonly view: ViewKind;
  readonly pw: number;
  readonly viewHeight: number;
  readonly characters: readonly Character[];
  readonly lang: Language;
  readonly selected: boolean;
  readonly spot: boolean;
  readonly issues?: readonly PageIssue[];
  readonly artUrl: string | null;
  readonly onPickPanel?: (panelId: string) => void;
}

const pct = (v: number) => `${v * 100}%`;

function classes(...names: (string | false)[]): string {
  return names.filter(Boolean).join(' ');
}

// Drawn again only when its props change: a panel's plan keeps its identity while the panel does.
export const PanelView = memo(function PanelView(props: PanelViewProps) {
  const { plan, view, pw, viewHeight, lang, onPickPanel } = props;
  const { panel, box } = plan;
  const m = box.w * pw;
  const marks = panelMarks(panel, props.position, view, m, props.characters, lang);
  const flags = view === 'check' ? flagCount(props.issues, panel.label) : 0;
  const plate = view === 'art' || view === 'letter';
  const pick = onPickPanel ? () => onPickPanel(panel.id) : undefined;
  const onKeyDown = pick
    ? (e: KeyboardEvent) => {
        if (e.key === 'Enter' || e.key === ' ') {
          e.preventDefault();
          pick();
        }
      }
    : undefined;

  return (
    <div
      className={classes('pwrap', props.selected && 'sel', props.spot && 'spot', !!pick && 'clickable')}
      style={{ position: 'absolute', left: pct(box.x), top: pct(box.y), width: pct(box.w), height: pct(box.h) }}
      title={panelTitle(panel, lang)}
      data-panel={panel.label}
      {...(pick ? { role: 'button', tabIndex: 0, onClick: pick, onKeyDown } : {})}
    >
      <div
        className="pclip"
        style={{
          position: 'absolute',
          inset: 0,
          clipPath: clipPolygon(plan.clip),
          ...(plan.opacity !== null ? { opacity: plan.opacity } : {}),
        }}
      >
        {plan.layers.map((layer, i) => {
          const [x, y, w, h] = layer.rect;
          return (
            <div
              key={i}
              className={classes('layer', !layer.base && 'over', plate && 'plate')}
              style={{ position: 'absolute', left: pct(x), top: pct(y), width: pct(w), height: pct(h) }}
            >
              {layer.base && props.artUrl !== null && (
                <img
                  className="art"
                  src={props.artUrl}
                  alt=""
                  draggable={false}
                  style={{ width: '100%', height: '100%', objectFit: 'cover' }}
                />
              )}
            </div>
          );
        })}
        {plan.layers.map((layer, i) => {
          if (!layer.frame) return null;
          const [x, y, w, h] = layer.rect;
          return (
            <OutlineView
              key={i}
              className="lframe"
              outline={layer.frame}
              viewHeight={viewHeight}
              style={{ left: pct(x), top: pct(y), width: pct(w), height: pct(h) }}
            />
          );
        })}
      </div>
      {plan.frame && (
        <OutlineView
          className="pframe"
          outline={plan.frame}
          viewHeight={viewHeight}
          style={{ left: 0, top: 0, width: '100%', height: '100%' }}
        />
      )}
      <div className="pmarks" style={{ position: 'absolute', inset: 0 }}>
        {marks.readNo !== null && <span className="readno">{marks.readNo}</span>}
        {marks.lines.map((line, i) => (
          <span key={i} className="cam">
            {line}
          </span>
        ))}
      </div>
      {flags > 0 && <FlagBadge box={box} count={flags} />}
    </div>
  );
});

function FlagBadge({ box, count }: { readonly box: PanelPlan['box']; readonly count: number }) {
  const { top, right } = flagPlace(box);
  return (
    <span className="flag" style={{ top: `${top}%`, right: `${right}%` }}>
      {count}
    </span>
  );
}
