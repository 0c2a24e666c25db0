// One chat message: who, the text, and what it carries (gauges, flags, a
// proposal, the stage it opened). Gauges and flags follow the page on view now.
import { GAUGES, gaugeValue } from '../../../check';
import { firstReadPageOf, line, type StudioMessage } from '../../../studio';
import { stageName, uiFormat } from '../../../text';
import { GaugeRow } from '../GaugeRow';
import { InlineText } from '../InlineText';
import { IssueRows } from '../stages/IssueRows';
import type { PaneProps } from '../props';
import { actButtons, whoLine } from './chatModel';

export interface ChatMessageProps extends PaneProps {
  readonly message: StudioMessage;
}

/** The report of the page read first on the spread in view, when there is one. */
function pageOnView(state: PaneProps['state']) {
  const page = firstReadPageOf(state);
  if (!page) return null;
  return state.report.pages.find((r) => r.page === page.page) ?? null;
}

export function ChatMessage({ message, state, actions }: ChatMessageProps) {
  const { lang } = state;
  const report = message.gauges || message.flags ? pageOnView(state) : null;
  const proposal = message.proposal;
  return (
    <div className={message.me ? 'msg user' : 'msg assistant'}>
      {!message.me && <div className="who">{whoLine(message)}</div>}
      <div>
        <InlineText text={message.text} />
      </div>
      {message.gauges && report && (
        <div className="prop">
          {GAUGES.map((gauge) => (
            <GaugeRow key={gauge.key} gauge={gauge} value={gaugeValue(gauge, report)} lang={lang} />
          ))}
        </div>
      )}
      {message.flags && report && (
        <div className="prop">
          <div className="muted">{line('flagsHint', lang)}</div>
          <IssueRows state={state} actions={actions} pageNo={report.page} issues={report.issues} />
        </div>
      )}
      {proposal && (
        <div className="prop">
          <div className="muted">{proposal.kind}</div>
          {proposal.lines.map(([key, value], i) => (
            <div className="kv" key={i}>
              <span className="k">{key}</span>
              <span>{value}</span>
            </div>
          ))}
          <div className="acts">
            {actButtons(proposal).map((b, i) => (
              <button
                key={i}
                type="button"
                className={b.className}
                disabled={b.disabled}
                onClick={() => void actions.take(message.id, b.act)}
              >
                {b.text}
              </button>
            ))}
          </div>
          {proposal.taken !== undefined && (
            <p className="hint">
              <InlineText text={line('takenIntoRecord', lang)} />
            </p>
          )}
        </div>
      )}
      {message.stage && <p className="hint">{uiFormat('stageOpened', { stage: stageName(message.stage, lang) }, lang)}</p>}
    </div>
  );
}
