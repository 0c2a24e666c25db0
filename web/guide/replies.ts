// Picks the canned answer to a question. Matching is by substring, ignoring
// letter case, so "start" finds "art" unless an earlier pattern answers first.
import type { Language } from '../model';
import { inLang } from '../text';
import { FALLBACK_REPLY, HOW_TO_REPLIES, WORK_REPLY, type Paragraphs } from './replies-table';

export interface Answer {
  /** The reply's paragraphs, as written in the table. */
  readonly reply: Paragraphs;
  /** Whether the answer offers to hand the question to the studio chat. */
  readonly handoff: boolean;
}

export function matchesPattern(pattern: string, question: string): boolean {
  const text = question.toLowerCase();
  return pattern.split('|').some((alt) => alt !== '' && text.includes(alt.toLowerCase()));
}

export function answerOf(question: string): Answer {
  if (matchesPattern(WORK_REPLY.pattern, question)) return { reply: WORK_REPLY.reply, handoff: true };
  const howTo = HOW_TO_REPLIES.find((r) => matchesPattern(r.pattern, question));
  if (howTo) return { reply: howTo.reply, handoff: false };
  return { reply: FALLBACK_REPLY, handoff: true };
}

/** Paragraphs are separated by one blank line. */
export function replyText(reply: Paragraphs, lang: Language): string {
  return inLang(reply, lang).join('\n\n');
}
