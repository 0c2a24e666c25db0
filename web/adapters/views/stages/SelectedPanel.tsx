// The card of the selected panel, shown on every stage.
import { cameraLabel, cornersLabel, effectsLabel, panelById, type Language, type Panel } from '../../../model';
import { uiText, type UiKey } from '../../../text';
import type { StudioState } from '../../../studio';

/** Key-value rows of a panel; rows without a value are left out. */
export function panelFacts(panel: Panel, lang: Language): [UiKey, string][] {
  const facts: [UiKey, string][] = [['camera', cameraLabel(panel.camera, lang)]];
  if (panel.fx && panel.fx.length > 0) facts.push(['effects', effectsLabel(panel.fx, lang)]);
  if (panel.reserve && panel.reserve.length > 0) facts.push(['reserve', cornersLabel(panel.reserve, lang)]);
  if (panel.weight !== null) facts.push(['weight', `${panel.weight}${uiText('weightOfAuthor', lang)}`]);
  if (panel.bg) facts.push(['background', panel.bg]);
  if (panel.balloons && panel.balloons.length > 0) {
    facts.push(['lines', panel.balloons.map((b) => b.text.replace(/\r?\n/g, ' ')).join(' / ')]);
  }
  return facts;
}

export function SelectedPanelCard({ state }: { readonly state: StudioState }) {
  const panel = state.panel === null ? null : panelById(state.nemu, state.panel);
  if (!panel) return null;
  const { lang } = state;
  return (
    <>
      <h4>
        {uiText('thisPanel', lang)} {panel.label}
      </h4>
      <div className="card sel facts">
        {panelFacts(panel, lang).map(([key, value]) => (
          <div key={key} className="kv">
            <span className="k">{uiText(key, lang)}</span>
            <span>{value}</span>
          </div>
        ))}
      </div>
      <p className="hint">{uiText('decideInChat', lang)}</p>
    </>
  );
}
