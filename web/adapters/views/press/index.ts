// The press stage and its print export.
export { PressPane, exportThenPrint, type PressPaneProps } from './PressPane';
export {
  PRINT_STYLE_ID,
  PX_PER_MM,
  installPrintStyle,
  removePrintStyle,
  printCss,
  pressHowTo,
  pressPixels,
  pressSizeLine,
  type PressPixels,
  type StyleHost,
} from './printStyle';
