// One sentence per issue, in either language, filled from the issue's fields.
import { cameraLabel, type Language } from '../model';
import { textIn } from '../text';
import type { Issue } from './issues';
import { MESSAGES } from './message-table';

const SEVERITY = {
  gone: { ja: '消滅', en: 'gone' },
  mostly: { ja: '大きく欠け', en: 'mostly gone' },
  partly: { ja: '欠け', en: 'clipped' },
} as const;

const SIDE = { left: { ja: '左', en: 'left' }, right: { ja: '右', en: 'right' } } as const;

// toFixed rounds the exact double to the nearest, and a tie to the larger.
const percent = (v: number) => (v * 100).toFixed(0);
const whole = (v: number) => v.toFixed(0);
const twoPlaces = (v: number) => v.toFixed(2);

function shapeText(shape: readonly number[]): string {
  return shape.length === 1 ? `(${shape[0]},)` : `(${shape.join(', ')})`;
}

function placeholders(issue: Issue, lang: Language): Record<string, string> {
  const values: Record<string, string> = {};
  for (const [name, value] of Object.entries(issue)) {
    if (typeof value === 'number' || typeof value === 'string') values[name] = String(value);
  }
  switch (issue.code) {
    case 'coverage-low':
    case 'coverage-high':
      values.coverage = percent(issue.coverage);
      break;
    case 'panel-covered':
      values.hidden = percent(issue.hidden);
      values.severity = textIn(SEVERITY, issue.severity, lang);
      break;
    case 'panel-too-short':
    case 'panel-too-short-for-balloon':
      values.heightMm = whole(issue.heightMm);
      break;
    case 'shot-too-narrow':
      values.widthMm = whole(issue.widthMm);
      values.needMm = whole(issue.needMm);
      values.camera = cameraLabel({ shot: issue.shot, angle: issue.angle }, lang);
      break;
    case 'biggest-is-wide':
      values.camera = cameraLabel({ shot: issue.shot, angle: issue.angle }, lang);
      break;
    case 'tilt-not-shared':
      values.entries = issue.tilts
        .map((t) => (lang === 'ja' ? `${t.panel}(${whole(t.tilt)}°)` : `${t.panel} (${whole(t.tilt)}°)`))
        .join(lang === 'ja' ? '、' : ', ');
      break;
    case 'layer-rect-invalid':
    case 'layer-out-of-panel':
      values.rect = `[${issue.rect.map(String).join(', ')}]`;
      break;
    case 'bleed-balloon-outside':
      // Plain text: the balloon's words are never read as markup or placeholders.
      values.text = issue.text.slice(0, 6);
      break;
    case 'bleed-to-gutter':
      values.side = textIn(SIDE, issue.side, lang);
      break;
    case 'junction-crowded':
      values.x = twoPlaces(issue.at[0]);
      values.y = twoPlaces(issue.at[1]);
      break;
    case 'area-ratio-flat':
      values.ratio = twoPlaces(issue.ratio);
      break;
    case 'area-ratio-flat-doc':
      values.median = twoPlaces(issue.median);
      break;
    case 'same-tier-shape':
      values.shape = shapeText(issue.shape);
      break;
  }
  return values;
}

export function issueMessage(issue: Issue, direction: string = 'rtl', language: Language): string {
  const key =
    issue.code === 'reading-order-back'
      ? direction === 'ltr'
        ? 'reading-order-back-ltr'
        : 'reading-order-back-rtl'
      : issue.code;
  return textIn(MESSAGES, key, language, placeholders(issue, language));
}
