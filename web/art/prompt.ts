// The exact text the agent receives for one art request.
import { cameraLabel, cornersLabel, effectsLabel, framePositionLabel, type Language } from '../model';
import { inLang, textIn } from '../text';
import { OBLIGATIONS, PROMPT_LABELS, ROUGH_TEMPLATE, SLANT_NOTE } from './prompt-texts';
import type { ArtFigure, ArtRequest } from './request';

function figuresText(people: readonly ArtFigure[], lang: Language): string {
  return people
    .map((p) => {
      const who = framePositionLabel(p.pos, lang) + (lang === 'ja' ? 'に' : ' ') + p.name;
      return [who, p.expr, p.pose].filter((part) => part !== '').join(lang === 'ja' ? '、' : ', ');
    })
    .join(' / ');
}

function reserveText(request: ArtRequest, lang: Language): string {
  const corners = cornersLabel(request.reserve, lang);
  return lang === 'ja'
    ? `${corners}に余白を空け、人物や重要な要素を置かないこと`
    : `Leave ${corners} empty — no figures or important elements there`;
}

function aspectLine({ aspect }: ArtRequest, lang: Language): string {
  const r = aspect.ratio.toFixed(2);
  const w = Math.round(aspect.widthMm);
  const h = Math.round(aspect.heightMm);
  return lang === 'ja' ? `アスペクト比: ${r} : 1（${w}×${h}mm 相当）` : `Aspect ratio: ${r} : 1 (about ${w}×${h}mm)`;
}

/** The prompt of a request, in the given language. */
export function artPrompt(request: ArtRequest, lang: Language): string {
  const label = (key: keyof typeof PROMPT_LABELS) => textIn(PROMPT_LABELS, key, lang);
  const lines: string[] = [];
  lines.push(request.rough ? inLang(ROUGH_TEMPLATE, lang) : request.style, '');
  for (const c of request.characters) lines.push(`${c.name}: ${c.features}`);
  if (request.hasChars) lines.push('');
  lines.push(`${label('screen')}: ${request.camera ? cameraLabel(request.camera, lang) : ''}`);
  if (request.hasChars) lines.push(`${label('people')}: ${figuresText(request.people, lang)}`);
  lines.push(`${label('background')}: ${request.background ?? label('noBackground')}`);
  if (request.fx.length > 0) lines.push(`${label('effects')}: ${effectsLabel(request.fx, lang)}`);
  if (request.reserve.length > 0) lines.push(`${label('composition')}: ${reserveText(request, lang)}`);
  lines.push(aspectLine(request, lang));
  if (request.slanted) lines.push(inLang(SLANT_NOTE, lang));
  // the block stands between two empty lines
  lines.push(`\n${inLang(OBLIGATIONS, lang).join('\n')}\n`);
  lines.push(`${label('mark')}: ${request.mark}`);
  return lines.join('\n');
}
