// Puts the print style in the page's head and takes it out again.
import { PRINT_STYLE_ID } from '../../../views';

/** The part of a document the print style needs. */
export interface StyleHost {
  getElementById(id: string): { remove(): void; textContent: string | null } | null;
  createElement(tag: 'style'): HTMLStyleElement;
  readonly head: { appendChild(node: HTMLStyleElement): unknown };
}

/** Sets the print style's text, creating the element in the head when there is none. */
export function installPrintStyle(doc: StyleHost, text: string): void {
  let el = doc.getElementById(PRINT_STYLE_ID);
  if (!el) {
    const style = doc.createElement('style');
    style.id = PRINT_STYLE_ID;
    doc.head.appendChild(style);
    el = style;
  }
  el.textContent = text;
}

export function removePrintStyle(doc: StyleHost): void {
  doc.getElementById(PRINT_STYLE_ID)?.remove();
}
