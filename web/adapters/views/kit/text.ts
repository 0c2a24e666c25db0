// The kit's own texts: a table per language, looked up in the locale the
// provider sets, falling back to English, then Japanese, then the key.
import type { Language } from '../../../model';
import { fillPlaceholders, type FormatValues } from '../../../text';

export type KitTable = Readonly<Record<string, string>>;

export interface KitDictionary {
  readonly namespace: string;
  readonly ja: KitTable;
  readonly en: KitTable;
}

export type KitT = (key: string, values?: FormatValues) => string;

export function kitText(dictionary: KitDictionary, locale: Language, key: string, values?: FormatValues): string {
  const table = [dictionary[locale], dictionary.en, dictionary.ja].find((t) => Object.hasOwn(t, key));
  const text = table ? table[key] : key;
  return values ? fillPlaceholders(text, values) : text;
}

export const SHELL: KitDictionary = {
  namespace: 'shell',
  ja: {
    guest: 'ゲスト',
    settings: '設定…',
    resize: 'サイドバーの幅',
    collapse: 'サイドバーを畳む',
    collapseWithShortcut: 'サイドバーを畳む（⌘B）',
    open: 'サイドバーを開く',
    openWithShortcut: 'サイドバーを開く（⌘B）',
  },
  en: {
    guest: 'Guest',
    settings: 'Settings…',
    resize: 'Sidebar width',
    collapse: 'Collapse sidebar',
    collapseWithShortcut: 'Collapse sidebar (⌘B)',
    open: 'Open sidebar',
    openWithShortcut: 'Open sidebar (⌘B)',
  },
};

export const SETTINGS: KitDictionary = {
  namespace: 'settings',
  ja: {
    updateAvailable: '新しい版 {version} があります。',
    updateInstall: '更新して再起動',
    updateDownloading: 'ダウンロード中…',
    updateDownloadingProgress: 'ダウンロード中…（{percent}%）',
    updateFailed: '更新に失敗しました: {detail}',
    updateNotStarted: '更新した版が起動しなかったため、前の版に戻しました。',
  },
  en: {
    updateAvailable: 'Version {version} is available.',
    updateInstall: 'Update and restart',
    updateDownloading: 'Downloading…',
    updateDownloadingProgress: 'Downloading… ({percent}%)',
    updateFailed: 'The update failed: {detail}',
    updateNotStarted: 'The updated version did not start; the previous version was restored.',
  },
};
