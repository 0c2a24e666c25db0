// The sidebar's foot: the guest account and its one-item menu.
import { useState } from 'react';
import { Settings } from 'lucide-react';
import { EscapeListener } from './layers';
import { useKitText } from './locale';
import { SHELL, type KitT } from './text';

/** The menu's stacking level, over its backdrop. */
const ACCOUNT_MENU_LEVEL = 11;

export interface AccountMenuProps {
  readonly fallbackInitial: string;
  readonly onOpenSettings: () => void;
}

export function AccountMenu({ fallbackInitial, onOpenSettings }: AccountMenuProps) {
  const [open, setOpen] = useState(false);
  const t = useKitText(SHELL);
  const close = () => setOpen(false);
  return (
    <div className="qv-side-foot">
      <AccountButton t={t} initial={fallbackInitial} open={open} onToggle={() => setOpen((o) => !o)} />
      {open && (
        <>
          <EscapeListener level={ACCOUNT_MENU_LEVEL} onEscape={close} />
          <div className="qv-menu-backdrop" onClick={close} />
          <AccountMenuList t={t} onClose={close} onOpenSettings={onOpenSettings} />
        </>
      )}
    </div>
  );
}

interface AccountButtonProps {
  readonly t: KitT;
  readonly initial: string;
  readonly open: boolean;
  readonly onToggle: () => void;
}

export function AccountButton({ t, initial, open, onToggle }: AccountButtonProps) {
  return (
    <button
      type="button"
      className="qv-account"
      data-testid="account-button"
      aria-haspopup="menu"
      aria-expanded={open}
      title={t('guest')}
      onClick={onToggle}
    >
      <span className="qv-avatar" data-testid="avatar">
        {initial}
      </span>
      <span className="qv-who">
        <span className="qv-name" data-testid="footer-name">
          {t('guest')}
        </span>
        <span className="qv-sub" data-testid="footer-sub" />
      </span>
    </button>
  );
}

interface AccountMenuListProps {
  readonly t: KitT;
  readonly onClose: () => void;
  readonly onOpenSettings: () => void;
}

// Any click on an item closes the menu, whatever the item does.
export function AccountMenuList({ t, onClose, onOpenSettings }: AccountMenuListProps) {
  return (
    <div
      className="qv-menu"
      role="menu"
      data-testid="account-menu"
      onKeyDown={(e) => {
        if (e.key === 'Escape') onClose();
      }}
    >
      <button
        type="button"
        className="qv-menu-item"
        role="menuitem"
        data-testid="open-settings"
        onClick={() => {
          onClose();
          onOpenSettings();
        }}
      >
        <Settings size={15} aria-hidden /> {t('settings')}
      </button>
    </div>
  );
}
