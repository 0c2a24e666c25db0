// Finds elements in what a hook-free view returns, so tests can press its
// buttons without a DOM. Child views are not expanded.
import { isValidElement, type ReactElement, type ReactNode } from 'react';

type AnyProps = Record<string, unknown> & { children?: ReactNode };
export type Found = ReactElement<AnyProps>;

export function findAll(node: ReactNode, test: (el: Found) => boolean): Found[] {
  const out: Found[] = [];
  const visit = (n: ReactNode): void => {
    if (Array.isArray(n)) return n.forEach(visit);
    if (!isValidElement(n)) return;
    const el = n as Found;
    if (test(el)) out.push(el);
    visit(el.props.children);
  };
  visit(node);
  return out;
}

export const buttons = (node: ReactNode) => findAll(node, (el) => el.type === 'button');

/** The text directly inside an element (strings and numbers only). */
export function textOf(el: Found): string {
  const parts: string[] = [];
  const visit = (n: ReactNode): void => {
    if (Array.isArray(n)) return n.forEach(visit);
    if (typeof n === 'string' || typeof n === 'number') parts.push(String(n));
    else if (isValidElement(n)) visit((n as Found).props.children);
  };
  visit(el.props.children);
  return parts.join('');
}
