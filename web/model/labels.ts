import type { Camera, Language, TextPair } from './types';
import {
  ANGLES,
  CORNERS,
  DIRECTIONS,
  EFFECTS,
  FRAME_POSITIONS,
  PAGE_SIZES,
  SHOTS,
  WRITING_MODES,
  type Angle,
  type Corner,
  type Direction,
  type Effect,
  type FramePosition,
  type PageSize,
  type Shot,
  type WritingMode,
} from './vocab';

type Table = readonly (TextPair & { readonly value: string })[];

// A value outside its table shows as itself: a view never blanks or crashes
// over one stray value, and the text still tells the author what is stored.
function labelIn(table: Table, value: string, lang: Language): string {
  const entry = table.find((e) => e.value === value);
  return entry ? entry[lang] : value;
}

export const shotLabel = (v: Shot, lang: Language) => labelIn(SHOTS, v, lang);
export const angleLabel = (v: Angle, lang: Language) => labelIn(ANGLES, v, lang);
export const effectLabel = (v: Effect, lang: Language) => labelIn(EFFECTS, v, lang);
export const cornerLabel = (v: Corner, lang: Language) => labelIn(CORNERS, v, lang);
export const pageSizeLabel = (v: PageSize, lang: Language) => labelIn(PAGE_SIZES, v, lang);
export const directionLabel = (v: Direction, lang: Language) => labelIn(DIRECTIONS, v, lang);
export const writingModeLabel = (v: WritingMode, lang: Language) =>
  labelIn(WRITING_MODES, v, lang);
export const framePositionLabel = (v: FramePosition, lang: Language) =>
  labelIn(FRAME_POSITIONS, v, lang);

export function cameraLabel(camera: Camera, lang: Language): string {
  const join = lang === 'ja' ? '・' : ' · ';
  return shotLabel(camera.shot, lang) + join + angleLabel(camera.angle, lang);
}

export function effectsLabel(fx: readonly Effect[], lang: Language): string {
  return fx.map((v) => effectLabel(v, lang)).join(lang === 'ja' ? '、' : ', ');
}

export function cornersLabel(corners: readonly Corner[], lang: Language): string {
  return corners.map((v) => cornerLabel(v, lang)).join(lang === 'ja' ? 'と' : ' and ');
}

const WIDE_SHOTS: readonly Shot[] = ['extreme-long', 'long', 'distant-view', 'whole-view'];

export function isWideShot(camera: Camera): boolean {
  return WIDE_SHOTS.includes(camera.shot) || camera.angle === 'high-angle';
}
