// Starter questions shown while the conversation is empty: the stage's own
// first, then the general ones.
import type { Language, TextPair } from '../model';
import { inLang } from '../text';

const EVERY_STAGE = '*';

const STARTERS: readonly (readonly [string, TextPair])[] = [
  ["check", { ja: "この数値は何を測っていますか", en: "What do these numbers measure?" }],
  ["check", { ja: "通れば良いページですか", en: "Does passing make it a good page?" }],
  ["letter", { ja: "写植はどこで直しますか", en: "Where do I edit the lettering?" }],
  ["press", { ja: "塗り足しはどちら側に付きますか", en: "Which sides get the bleed?" }],
  ["tree", { ja: "weight は何に効きますか", en: "What does weight affect?" }],
  ["rough", { ja: "ラフはいつ出せますか", en: "When can I get a rough?" }],
  ["final", { ja: "絵はどうやってコマの形になりますか", en: "How does the art take the panel's shape?" }],
  ["*", { ja: "どこで何ができますか", en: "What can I do, and where?" }],
  ["*", { ja: "記録はどこに貯まりますか", en: "Where does the record pile up?" }],
];

export function startersOf(stage: string, lang: Language): string[] {
  const own = STARTERS.filter(([s]) => s === stage);
  const general = STARTERS.filter(([s]) => s === EVERY_STAGE);
  return [...own, ...general].map(([, text]) => inLang(text, lang));
}
