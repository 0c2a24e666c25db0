// What the chat says when a run made no image, by failure kind.
import type { ArtFailureKind } from '../events';
import type { TextPair } from '../model';

/** The command that starts the desktop application, named where art cannot run. */
export const DESKTOP_START_COMMAND = 'bash scripts/start.sh';

export const ART_FAILURE_TEXTS: Readonly<Record<ArtFailureKind, TextPair>> = {
  refused: {
    ja: '断られました。**ネームの段階で分かったのは幸い** — 直接描かずに見せる構図に変えます（殴った後の静止／音と表情だけ／影・逆光で覆う）。',
    en: 'It refused. **Better to find out at the storyboard stage** — show it indirectly instead (the stillness after the blow, sound and expression only, covered in shadow or backlight).',
  },
  'no-tool': {
    ja: '画像生成の道具を使わずに終わりました（コードで描こうとした）。もう一度頼めば通ることがあります。',
    en: 'It finished without using the image tool (it tried to draw with code). Asking again often works.',
  },
  died: {
    ja: '生成が途中で落ちました。',
    en: 'The generation died partway.',
  },
  'no-record': {
    ja: '記録が見つかりませんでした（印の付いた走行がない）。',
    en: 'No record with that mark was found.',
  },
  unavailable: {
    ja: 'ここでは生成できません。**絵はこの端末の Codex CLI で作ります** — アプリ（`' + DESKTOP_START_COMMAND + '`）から開いてください。',
    en: 'Generation does not run here. **Art is made by the Codex CLI on this machine** — open the app (`' + DESKTOP_START_COMMAND + '`).',
  },
};
