// The press stage and its print export.
export { PressPane, exportThenPrint, type PressPaneProps } from './PressPane';
export { PRINT_STYLE_ID, PX_PER_MM, printCss, pressHowTo, pressPixels, pressSizeLine, type PressPixels } from '../../../views';
export { installPrintStyle, removePrintStyle, type StyleHost } from './printStyle';
