// Who made a decision: the author, or an AI model by name.
export type Actor = { readonly kind: 'user' } | { readonly kind: 'ai'; readonly model: string };

export const authorActor: Actor = Object.freeze({ kind: 'user' as const });

export function aiActor(model: string): Actor {
  return { kind: 'ai', model };
}

export function actorKey(actor: Actor): string {
  return actor.kind === 'user' ? 'user' : `ai:${actor.model}`;
}

// The prefix of a non-author key is not checked: "xyz" gives the model "".
export function actorFromKey(key: string): Actor {
  return key === 'user' ? authorActor : aiActor(key.slice(3));
}

export function isActor(value: unknown): value is Actor {
  if (typeof value !== 'object' || value === null) return false;
  const { kind, model } = value as { kind?: unknown; model?: unknown };
  if (kind === 'user') return true;
  return kind === 'ai' && typeof model === 'string' && model.length >= 1;
}
