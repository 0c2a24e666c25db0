import type { Panel, Work } from './types';

function findPanel(work: Work, test: (panel: Panel) => boolean): Panel | null {
  for (const page of work.pages) {
    const hit = page.panels.find(test);
    if (hit) return hit;
  }
  return null;
}

export function panelById(work: Work, id: string): Panel | null {
  return findPanel(work, (p) => p.id === id);
}

export function panelIdOfLabel(work: Work, label: string): string | null {
  return findPanel(work, (p) => p.label === label)?.id ?? null;
}
