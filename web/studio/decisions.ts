// The author's decision on a flag: fix it, or knowingly allow it with a reason.
import { authorActor, type Json } from '../events';
import { issuePanels, type Issue } from '../check';
import type { StudioCore } from './core';
import { line } from './lines';
import type { Decision } from './types';

/** Page number, code and named panels: two alike issues of a page share it. */
export function issueKey(pageNo: number, issue: Issue): string {
  return `${pageNo}:${issue.code}:${issuePanels(issue).join(',')}`;
}

export function decisionPayload(pageNo: number, issue: Issue, decision: Decision, reason?: string): Json {
  const panels = issuePanels(issue);
  return {
    pageNo,
    code: issue.code,
    ...(panels.length > 0 ? { panels } : {}),
    ...(decision === 'accepted' ? {} : { why: reason ?? '' }),
  };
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
      const event = await core.record({
        context: 'check',
        type: decision === 'accepted' ? 'issue_accepted' : 'issue_dismissed',
        actor: authorActor,
        payload: decisionPayload(pageNo, issue, decision, reason),
      });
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
