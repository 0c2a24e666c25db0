// Art generators: the agent behind the bridge on the desktop, and the browser's
// stand-in that always answers "unavailable".
import { ART_FAILURE_KINDS, type ArtFailureKind } from '../../events';
import type { ArtGenerationRequest, ArtResult, ImageGenerator } from '../../art';
import { invoke, type Bridge } from './bridge';
import { COMMANDS } from './commands';

const DEFAULT_MODEL = 'codex';

const isFailureKind = (kind: unknown): kind is ArtFailureKind =>
  typeof kind === 'string' && (ART_FAILURE_KINDS as readonly string[]).includes(kind);

/** A kind the interface does not know is shown as a died run naming that kind. */
export function failureKindOf(kind: unknown, said: string): { kind: ArtFailureKind; said: string } {
  if (isFailureKind(kind)) return { kind, said };
  const named = `(${String(kind)})`;
  return { kind: 'died', said: said === '' ? named : `${named} ${said}` };
}

/** The generate outcome as it crosses the bridge, `ok` being a text. */
export function artResultOf(outcome: unknown, requestModel: string | undefined): ArtResult {
  const o = (typeof outcome === 'object' && outcome !== null ? outcome : {}) as Record<string, unknown>;
  if (o.ok === 'true') {
    return {
      ok: true,
      sha256: String(o.sha256),
      bytes: Number(o.bytes),
      model: requestModel ? requestModel : DEFAULT_MODEL,
    };
  }
  const said = typeof o.said === 'string' ? o.said : '';
  const limit = o.limit_percent;
  return {
    ok: false,
    ...failureKindOf(o.kind, said),
    limitPercent: typeof limit === 'number' && Number.isFinite(limit) ? limit : null,
  };
}

export class IpcImageGenerator implements ImageGenerator {
  constructor(private readonly bridge: Bridge) {}

  // A rejection of the command itself is passed on unchanged: the art flow
  // decides how the request ends.
  async generate(request: ArtGenerationRequest): Promise<ArtResult> {
    const outcome = await invoke(this.bridge, COMMANDS.artGenerate, {
      prompt: request.prompt,
      mark: request.mark,
      model: request.model ?? null,
      refs: request.refs ?? [],
    });
    return artResultOf(outcome, request.model);
  }

  async read(sha256: string): Promise<string | null> {
    const value = await invoke(this.bridge, COMMANDS.artRead, { sha256 });
    return typeof value === 'string' ? value : null;
  }

  async available(): Promise<boolean | null> {
    const answer = await invoke(this.bridge, COMMANDS.artAvailable);
    return answer === null ? null : answer === true;
  }
}

export class NoImageGenerator implements ImageGenerator {
  async generate(_request: ArtGenerationRequest): Promise<ArtResult> {
    return { ok: false, kind: 'unavailable', said: '', limitPercent: null };
  }

  async read(_sha256: string): Promise<string | null> {
    return null;
  }

  async available(): Promise<boolean> {
    return false;
  }
}
