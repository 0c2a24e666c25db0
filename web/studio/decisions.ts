// The author's decision on a flag: fix it, or knowingly allow it with a reason.
import { authorActor, type StudioEventInput } from '../events';
import { issuePanels, type Issue } from '../check';
import type { StudioCore } from './core';
import { line } from './lines';
import type { Decision } from './types';

/** Page number, code and named panels: two alike issues of a page share it. */
export function issueKey(pageNo: number, issue: Issue): string {
  return `${pageNo}:${issue.code}:${issuePanels(issue).join(',')}`;
}

/** The decision's event: `issue_accepted`, or `issue_dismissed` with the reason ("" when none). */
export function decisionEvent(
  pageNo: number,
  issue: Issue,
  decision: Decision,
  reason?: string,
): StudioEventInput<'issue_accepted' | 'issue_dismissed'> {
  const panels = issuePanels(issue);
  const payload = { pageNo, code: issue.code, ...(panels.length > 0 ? { panels } : {}) };
  return decision === 'accepted'
    ? { context: 'check', type: 'issue_accepted', payload }
    : { context: 'check', type: 'issue_dismissed', payload: { ...payload, why: reason ?? '' } };
}

export function createDecisions(core: StudioCore) {
  // Decisions are irrevocable events, so a second click while the first is
  // still being stored must not record another one.
  const inFlight = new Set<string>();

  return async function decideIssue(
    pageNo: number,
    issue: Issue,
    decision: Decision,
    reason?: string,
  ): Promise<void> {
    const state = core.get();
    const key = issueKey(pageNo, issue);
    const guard = `${state.nemu.id} ${key}`;
    if (Object.hasOwn(state.decided, key) || inFlight.has(guard)) return;
    inFlight.add(guard);
    try {
      const event = await core.record({ actor: authorActor, ...decisionEvent(pageNo, issue, decision, reason) });
      if (!event) return;
      core.change((s) => (s.nemu.id === event.workId ? { decided: { ...s.decided, [key]: decision } } : {}));
      core.post({
        me: false,
        text: line(decision === 'accepted' ? 'issueAccepted' : 'issueDismissed', core.get().lang),
        stage: 'check',
      });
    } finally {
      inFlight.delete(guard);
    }
  };
}
