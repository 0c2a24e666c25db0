export { checkPage } from './check-page';
export { checkWork, type CheckReport, type CheckWork } from './check-work';
export { issuePanels, type Issue, type IssueCode, type PageIssue, type Severity, type Side, type WorkIssue } from './issues';
export { issueMessage } from './messages';
export {
  GAUGES,
  bandSpan,
  formatGauge,
  gaugePosition,
  gaugeRangeText,
  gaugeValue,
  inBand,
  type Gauge,
  type GaugeKey,
} from './gauges';
export { boundingBox, bleeds, clippedExtent, groupRows, isFullWidth, polygonArea, type Box } from './geometry';
export {
  DEFAULT_SHOT_WIDTHS,
  type CheckLayer,
  type CheckPage,
  type CheckPanel,
  type CheckPaper,
  type PageMetricsReport,
  type PageReport,
  type ShotWidths,
} from './types';
