// The press export: one event, then the line in the chat whatever happened.
import { authorActor } from '../events';
import { pressSheet } from '../model';
import type { StudioCore } from './core';
import { line } from './lines';

export async function exportPress(core: StudioCore): Promise<void> {
  const { nemu, art } = core.get();
  const sheet = pressSheet(nemu.meta.pageSize, nemu.meta.bleedMm);
  const pages = nemu.pages.length;
  await core.record({
    context: 'press',
    type: 'press_exported',
    actor: authorActor,
    payload: {
      sheetMm: [sheet.sheetMm[0], sheet.sheetMm[1]],
      trimMm: [sheet.trimMm[0], sheet.trimMm[1]],
      bleedMm: sheet.bleedMm,
      pages,
      art: [...new Set(Object.values(art))].sort(),
    },
  });
  core.post({
    me: false,
    text: line('pressExported', core.get().lang) + line('pressExportedLine', core.get().lang, { sheet: `${sheet.sheetMm[0]}×${sheet.sheetMm[1]}`, pages }),
    stage: 'press',
  });
}
