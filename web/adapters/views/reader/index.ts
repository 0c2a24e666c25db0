// The full-screen reader.
export { ReaderView, type ReaderViewProps, type ReaderActions } from './ReaderView';
export { readerKeyAction, tocEntry, stageOption, footerLabel, readerMaxHeight, TOC_NOTE_LENGTH, type ReaderKeyAction } from './readerText';
