// The application grid, the sidebar with its head, and the sidebar's toggle.
import type { ReactNode } from 'react';
import { PanelLeftClose, PanelLeftOpen } from 'lucide-react';
import { useKitText } from './locale';
import { SHELL } from './text';

export interface AppFrameProps {
  readonly collapsed: boolean;
  readonly sidebarWidth: number;
  readonly sidebar: ReactNode;
  readonly children?: ReactNode;
}

export function AppFrame({ collapsed, sidebarWidth, sidebar, children }: AppFrameProps) {
  return (
    <div
      className="qv-app"
      data-state={collapsed ? 'collapsed' : 'open'}
      style={{ gridTemplateColumns: collapsed ? 'minmax(0, 1fr)' : `${sidebarWidth}px minmax(0, 1fr)` }}
    >
      {!collapsed && sidebar}
      {children}
    </div>
  );
}

export interface SidebarToggleProps {
  readonly action: 'collapse' | 'open';
  readonly onClick: () => void;
  readonly className?: string;
}

export function SidebarToggle({ action, onClick, className }: SidebarToggleProps) {
  const t = useKitText(SHELL);
  const Icon = action === 'collapse' ? PanelLeftClose : PanelLeftOpen;
  return (
    <button
      type="button"
      className={className ? `qv-icon-btn ${className}` : 'qv-icon-btn'}
      data-testid={`sidebar-${action}`}
      aria-label={t(action)}
      title={t(action === 'collapse' ? 'collapseWithShortcut' : 'openWithShortcut')}
      onClick={onClick}
    >
      <Icon size={16} aria-hidden />
    </button>
  );
}

export interface SidebarFrameProps {
  readonly brand: ReactNode;
  readonly onCollapse: () => void;
  readonly children?: ReactNode;
}

export function SidebarFrame({ brand, onCollapse, children }: SidebarFrameProps) {
  return (
    <aside className="qv-sidebar" data-testid="sidebar">
      <div className="qv-side-head">
        {brand}
        <SidebarToggle action="collapse" onClick={onCollapse} />
      </div>
      {children}
    </aside>
  );
}
