// How the page read first measures, its flags, and the whole work's flags.
import { GAUGES, gaugeValue, issueMessage } from '../../../check';
import type { Page } from '../../../model';
import { uiFormat, uiText } from '../../../text';
import { GaugeRow } from '../GaugeRow';
import { InlineText } from '../InlineText';
import { IssueRows } from './IssueRows';
import type { PaneProps } from '../props';

export function CheckSection({ state, actions, page }: PaneProps & { readonly page: Page }) {
  const report = state.report.pages.find((r) => r.page === page.page);
  if (!report) return null;
  const { lang } = state;
  const { document } = state.report;
  return (
    <>
      <h4>
        P.{page.page}
        {uiText('howMeasured', lang)}
      </h4>
      <p className="hint">
        <InlineText text={uiText('rangeHint', lang)} />
      </p>
      {GAUGES.map((gauge) => (
        <GaugeRow key={gauge.key} gauge={gauge} value={gaugeValue(gauge, report)} lang={lang} />
      ))}
      <h4>
        {uiText('flagsOnPage', lang)} {uiFormat('flagsCount', { count: report.issues.length }, lang)}
      </h4>
      <IssueRows state={state} actions={actions} pageNo={page.page} issues={report.issues} />
      {document.length > 0 && (
        <>
          <h4>
            {uiText('documentFlags', lang)} {uiFormat('flagsCount', { count: document.length }, lang)}
          </h4>
          <p className="hint">{uiText('documentFlagsHint', lang)}</p>
          {document.map((issue, i) => (
            <div key={`${i}:${issue.code}`} className="issue">
              <div className="flagrow as-text">{issueMessage(issue, state.nemu.meta.direction, lang)}</div>
            </div>
          ))}
        </>
      )}
    </>
  );
}
