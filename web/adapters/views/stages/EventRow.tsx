// The record list and its rows: who decided, what, and when.
import type { Event } from '../../../events';
import type { Language } from '../../../model';
import { uiText } from '../../../text';
import { InlineText } from '../InlineText';

export const RECENT_EVENTS = 6;

/** The last events of the record, newest first. */
export function recentEvents<T>(events: readonly T[], count = RECENT_EVENTS): T[] {
  return events.slice(-count).reverse();
}

/**
 * Local hours and minutes written the way the interface's language writes them,
 * whatever the system's locale; a text that is no date shows as itself.
 */
export function eventTime(at: string, lang: Language): string {
  const ms = Date.parse(at);
  if (Number.isNaN(ms)) return at;
  return new Date(ms).toLocaleTimeString(lang, { hour: '2-digit', minute: '2-digit' });
}

const SMALL = { fontSize: 11 } as const;

export function EventRow({ event, lang }: { readonly event: Event; readonly lang: Language }) {
  const { actor, causationId } = event;
  const ai = actor.kind === 'ai';
  return (
    <div className="ev">
      <span className={ai ? 'who a' : 'who h'}>{uiText(ai ? 'ai' : 'human', lang)}</span>
      <div>
        {event.context} / {event.type}
        {actor.kind === 'ai' && (
          <>
            <br />
            <span className="muted" style={SMALL}>
              {actor.model}
            </span>
          </>
        )}
        {causationId !== undefined && (
          <>
            <br />
            <span className="muted" style={SMALL}>
              ↳ {uiText('causedBy', lang)}: {causationId.slice(0, 8)}
            </span>
          </>
        )}
      </div>
      <span className="t">{eventTime(event.at, lang)}</span>
    </div>
  );
}

export function RecordList({ events, lang }: { readonly events: readonly Event[]; readonly lang: Language }) {
  return (
    <>
      <h4>{uiText('whatHappened', lang)}</h4>
      {events.length === 0 ? (
        <p className="hint">
          <InlineText text={uiText('nothingYet', lang)} />
        </p>
      ) : (
        recentEvents(events).map((event) => <EventRow key={event.id} event={event} lang={lang} />)
      )}
    </>
  );
}
