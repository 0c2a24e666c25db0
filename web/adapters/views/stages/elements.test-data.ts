// Walks a drawn element tree without a DOM: function views without hooks are
// called in place, so their buttons' handlers can be pressed by a test.
import { isValidElement, type ReactElement, type ReactNode } from 'react';

type Props = { children?: ReactNode; onClick?: () => void; className?: string; disabled?: boolean };

export function buttonsOf(node: ReactNode): ReactElement<Props>[] {
  if (Array.isArray(node)) return node.flatMap(buttonsOf);
  if (!isValidElement<Props>(node)) return [];
  if (typeof node.type === 'function') return buttonsOf((node.type as (p: Props) => ReactNode)(node.props));
  const own = node.type === 'button' ? [node] : [];
  return [...own, ...buttonsOf(node.props.children)];
}

export function textOf(node: ReactNode): string {
  if (Array.isArray(node)) return node.map(textOf).join('');
  if (typeof node === 'string' || typeof node === 'number') return String(node);
  if (!isValidElement<Props>(node)) return '';
  return textOf(node.props.children);
}
