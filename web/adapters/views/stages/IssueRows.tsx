// A page's flags: each row reveals its issue, and lets the author fix it or
// knowingly allow it with a reason, once.
import { useReducer } from 'react';
import { issueMessage, type Issue } from '../../../check';
import type { Language } from '../../../model';
import { issueKey, type Decision } from '../../../studio';
import { uiText } from '../../../text';
import { InlineText } from '../InlineText';
import type { PaneProps } from '../props';
import { canRecord, CLOSED_REASON, reasonKey, reasonStep, type ReasonField, type ReasonStep } from './reason';

export interface IssueRowsProps extends PaneProps {
  readonly pageNo: number;
  readonly issues: readonly Issue[];
}

export function IssueRows({ state, actions, pageNo, issues }: IssueRowsProps) {
  if (issues.length === 0) {
    return (
      <p className="hint">
        <InlineText text={uiText('noFlagsOnPage', state.lang)} />
      </p>
    );
  }
  const keys = rowKeys(pageNo, issues);
  return (
    <>
      {issues.map((issue, i) => (
        <IssueRow key={keys[i]} state={state} actions={actions} pageNo={pageNo} issue={issue} />
      ))}
    </>
  );
}

/**
 * Rows keyed by their issue, not their position: when the report changes
 * under an open reason field, the field and its draft stay with their issue.
 */
function rowKeys(pageNo: number, issues: readonly Issue[]): string[] {
  const seen = new Map<string, number>();
  return issues.map((issue) => {
    const key = issueKey(pageNo, issue);
    const n = seen.get(key) ?? 0;
    seen.set(key, n + 1);
    return `${key}#${n}`;
  });
}

interface IssueRowProps extends PaneProps {
  readonly pageNo: number;
  readonly issue: Issue;
}

function IssueRow({ state, actions, pageNo, issue }: IssueRowProps) {
  const [reason, step] = useReducer(reasonStep, CLOSED_REASON);
  const key = issueKey(pageNo, issue);
  const decision = Object.hasOwn(state.decided, key) ? state.decided[key] : null;
  return (
    <IssueRowBody
      lang={state.lang}
      message={issueMessage(issue, state.nemu.meta.direction, state.lang)}
      code={issue.code}
      decision={decision}
      reason={reason}
      onStep={step}
      onReveal={() => actions.revealIssue(pageNo, issue)}
      onDecide={(d, why) => void actions.decideIssue(pageNo, issue, d, why)}
    />
  );
}

export interface IssueRowBodyProps {
  readonly lang: Language;
  readonly message: string;
  readonly code: string;
  readonly decision: Decision | null;
  readonly reason: ReasonField;
  readonly onStep: (step: ReasonStep) => void;
  readonly onReveal: () => void;
  readonly onDecide: (decision: Decision, reason?: string) => void;
}

export function IssueRowBody(props: IssueRowBodyProps) {
  const { lang, decision } = props;
  return (
    <div className={decision ? `issue done ${decision}` : 'issue'}>
      <button type="button" className="flagrow" title={props.code} onClick={props.onReveal}>
        {props.message}
      </button>
      {decision ? (
        <p className="hint">{uiText(decision === 'accepted' ? 'recordedAsFix' : 'recordedAsAllowed', lang)}</p>
      ) : props.reason.open ? (
        <ReasonRow {...props} />
      ) : (
        <div className="acts">
          <button type="button" className="pill go" onClick={() => props.onDecide('accepted')}>
            {uiText('fixIt', lang)}
          </button>
          <button type="button" className="pill" onClick={() => props.onStep({ kind: 'open' })}>
            {uiText('allowIt', lang)}
          </button>
        </div>
      )}
    </div>
  );
}

function ReasonRow({ lang, reason, onStep, onDecide }: IssueRowBodyProps) {
  const { draft } = reason;
  const record = () => {
    if (canRecord(draft)) onDecide('dismissed', draft);
  };
  return (
    <div className="why">
      <input
        autoFocus
        value={draft}
        placeholder={uiText('whyAllow', lang)}
        onChange={(e) => onStep({ kind: 'type', text: e.target.value })}
        onKeyDown={(e) => {
          const action = reasonKey(e.nativeEvent, draft);
          if (action === 'record') {
            e.preventDefault();
            record();
          } else if (action === 'close') {
            // The field keeps its Escape: no open layer (the guide) closes with it.
            e.preventDefault();
            onStep({ kind: 'close' });
          }
        }}
      />
      <button type="button" className="pill go" disabled={!canRecord(draft)} onClick={record}>
        {uiText('recordIt', lang)}
      </button>
      <button type="button" className="pill" onClick={() => onStep({ kind: 'close' })}>
        {uiText('cancel', lang)}
      </button>
    </div>
  );
}
