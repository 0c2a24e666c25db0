// The art generator the studio is written against; the desktop and browser
// implementations live with the bridge adapters.
import type { ArtFailureKind } from '../events';

export interface ArtGenerationRequest {
  readonly prompt: string;
  readonly mark: string;
  readonly model?: string;
  /** sha256 texts of reference images */
  readonly refs?: readonly string[];
}

export interface ArtGenerated {
  readonly ok: true;
  readonly sha256: string;
  readonly bytes: number;
  readonly model: string;
}

export interface ArtNotGenerated {
  readonly ok: false;
  readonly kind: ArtFailureKind;
  /** what the agent said, possibly empty; plain text */
  readonly said: string;
  readonly limitPercent: number | null;
}

export type ArtResult = ArtGenerated | ArtNotGenerated;

export interface ImageGenerator {
  generate(request: ArtGenerationRequest): Promise<ArtResult>;
  /** The stored image as an image source text, or null when there is none. */
  read(sha256: string): Promise<string | null>;
  /** Whether art can be made here; null when the agent did not answer in time, which is no answer yet. */
  available(): Promise<boolean | null>;
}
