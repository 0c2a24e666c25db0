import type { WorkSource } from '../rows';
import { FEATURES, NOTES, SCENES, STORY, STYLE } from './prose';
import { CAST, FORMAT, METRICS, PANELS, PLAN, TITLE } from './table';

export const DAIDA: WorkSource = {
  tag: 'da1d',
  title: TITLE,
  format: FORMAT,
  style: STYLE,
  cast: CAST,
  features: FEATURES,
  panels: PANELS,
  scenes: SCENES,
  notes: NOTES,
  metrics: METRICS,
  plan: PLAN,
  story: STORY,
};
