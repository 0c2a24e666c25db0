// Markdown of the guide's replies: the common extensions, raw HTML shown as
// text, and the application's own link scheme turned into buttons.
import ReactMarkdown, { defaultUrlTransform, type Components, type ExtraProps } from 'react-markdown';
import remarkGfm from 'remark-gfm';
import type { ComponentProps, ReactNode } from 'react';
import { appLinkSlug, bareLinkAction, isAppAddress, type InAppLinks } from '../../../guide';

export interface MarkdownProps {
  readonly text: string;
  readonly links?: InAppLinks | null;
  /** Renderers that replace the defaults element by element. */
  readonly components?: Components;
}

const PLUGINS = [remarkGfm];

export function Markdown({ text, links = null, components }: MarkdownProps) {
  return (
    <div className="qv-md">
      <ReactMarkdown
        remarkPlugins={PLUGINS}
        urlTransform={(url) => keepAppAddress(links, url)}
        components={{ ...defaultRenderers(links), ...components }}
      >
        {text}
      </ReactMarkdown>
    </div>
  );
}

/** Our own scheme survives as written; everything else meets the standard filter. */
export function keepAppAddress(links: InAppLinks | null, url: string): string {
  return links && isAppAddress(links, url) ? url : defaultUrlTransform(url);
}

function defaultRenderers(links: InAppLinks | null): Components {
  return {
    a: ({ node: _node, ...props }) => <MarkdownLink {...props} links={links} />,
    // `code` decides between inline and block, so the outer box adds nothing.
    pre: ({ children }) => <>{children}</>,
    code: MarkdownCode,
  };
}

function MarkdownCode({ className, children }: ComponentProps<'code'> & ExtraProps) {
  const language = /(?:^|\s)language-(\S+)/.exec(className ?? '')?.[1];
  const block = language !== undefined || String(children ?? '').includes('\n');
  if (!block) return <code className="qv-md-code">{children}</code>;
  return (
    <pre className="qv-md-pre">
      <code className={language ? `language-${language}` : undefined}>{children}</code>
    </pre>
  );
}

type MarkdownLinkProps = ComponentProps<'a'> & { readonly links: InAppLinks | null };

export function MarkdownLink({ href, links, children, target: _target, rel: _rel, ...rest }: MarkdownLinkProps) {
  // The filter empties unsafe addresses: keep the words, drop the link.
  if (!href) return <>{children}</>;
  if (links && isAppAddress(links, href)) return <AppLink address={href} links={links}>{children}</AppLink>;
  // Footnotes and other same-page marks keep their attributes and stay here.
  if (href.startsWith('#')) return <a href={href} {...rest}>{children}</a>;
  return (
    <a href={href} {...rest} target="_blank" rel="noreferrer noopener">
      {children}
    </a>
  );
}

export interface AppLinkTarget {
  readonly id: string;
  readonly onClick: () => void;
  /** Why it cannot be opened now; null when it can. */
  readonly reason: string | null;
}

/** What a link of our own scheme opens, or null when it only shows its words. */
export function appLinkTarget(links: InAppLinks, address: string): AppLinkTarget | null {
  const bare = bareLinkAction(links, address);
  if (bare) return { id: address.slice(links.scheme.length + 1), onClick: bare, reason: null };
  const slug = appLinkSlug(links, address);
  if (slug === null || !links.has(slug)) return null;
  return { id: slug, onClick: () => links.open(slug), reason: links.disabled?.(slug) ?? null };
}

function AppLink({ address, links, children }: { readonly address: string; readonly links: InAppLinks; readonly children?: ReactNode }) {
  const target = appLinkTarget(links, address);
  if (!target) return <>{children}</>;
  return (
    <button
      type="button"
      className="qv-app-link"
      data-testid={`app-link-${target.id}`}
      disabled={target.reason !== null}
      title={target.reason ?? undefined}
      onClick={target.onClick}
    >
      {children} →
    </button>
  );
}
