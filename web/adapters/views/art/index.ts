// The art pane of the rough and final stages.
export { ArtPane, type ArtPaneProps } from './ArtPane';
export { ArtCard, type ArtCardProps } from './ArtCard';
export { artPaneModel, failureLine, togglePrompt, type ArtPaneModel, type ArtRow } from '../../../views';
