// The split tree's list of the panels on the page read first.
import { cameraLabel, type Language, type Page, type Panel } from '../../../model';
import { uiText } from '../../../text';
import type { PaneProps } from '../props';

/** What follows the bold label: the weight when set, then the camera. */
export function panelRowText(panel: Panel, lang: Language): string {
  const weight = panel.weight !== null ? `weight ${panel.weight}` : '';
  return ` ${weight} — ${cameraLabel(panel.camera, lang)}`;
}

export function PanelList({ state, actions, page }: PaneProps & { readonly page: Page }) {
  return (
    <>
      <h4>{uiText('panelsOnPage', state.lang)}</h4>
      {page.panels.map((panel) => (
        <button key={panel.id} type="button" className="flagrow" onClick={() => actions.selectPanel(panel.id)}>
          <b>{panel.label}</b>
          {panelRowText(panel, state.lang)}
        </button>
      ))}
    </>
  );
}
