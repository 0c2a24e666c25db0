import { renderToStaticMarkup } from 'react-dom/server';
import { describe, expect, it } from 'vitest';
import { LocaleProvider } from './locale';
import { kitText, SETTINGS, type KitT } from './text';
import { bannerModel, UpdateBanner, type UpdateBannerState } from './UpdateBanner';

const ja: KitT = (key, values) => kitText(SETTINGS, 'ja', key, values);
const found = { available: { version: '0.2.0' } };

describe('update banner', () => {
  it.each<[string, UpdateBannerState | null, boolean]>([
    ['nothing found', { available: null }, false],
    ['no state at all', null, false],
    ['a state without the update keys', { version: '0.1.2' }, false],
    ['installed already', { ...found, installed: true }, false],
    ['an update found', found, true],
    ['the previous version put back', { restored: true }, true],
  ])('is shown for %s: %s', (_n, state, shown) => expect(bannerModel(state, ja) !== null).toBe(shown));

  it.each<[string, UpdateBannerState, string, boolean]>([
    ['idle', found, '更新して再起動', false],
    ['installing with progress 0.426', { ...found, installing: true, progress: 0.426 }, 'ダウンロード中…（43%）', true],
    ['installing at exactly a half', { ...found, installing: true, progress: 0.425 }, 'ダウンロード中…（43%）', true],
    ['installing of unknown size', { ...found, installing: true, progress: null }, 'ダウンロード中…', true],
    ['checking', { ...found, checking: true }, '更新して再起動', true],
  ])('button while %s', (_n, state, label, disabled) => {
    expect(bannerModel(state, ja)).toMatchObject({ button: label, disabled });
  });

  it('goes on with an install error and never shows a check error', () => {
    const install = bannerModel({ ...found, error: { kind: 'install', detail: 'disk full' } }, ja);
    const check = bannerModel({ ...found, error: { kind: 'check', detail: 'offline' } }, ja);
    expect(install).toMatchObject({ text: '新しい版 0.2.0 があります。', error: '更新に失敗しました: disk full' });
    expect(check?.error).toBeNull();
  });

  it('says that an update did not start, beside an update found or alone without a button', () => {
    const notice = '更新した版が起動しなかったため、前の版に戻しました。';
    expect(bannerModel({ restored: true }, ja)).toMatchObject({ text: '', error: notice, button: null });
    expect(bannerModel({ ...found, restored: true }, ja)).toMatchObject({
      text: '新しい版 0.2.0 があります。',
      error: notice,
      button: '更新して再起動',
    });
    const html = renderToStaticMarkup(
      <LocaleProvider locale="en">
        <UpdateBanner state={{ restored: true }} onInstall={() => {}} />
      </LocaleProvider>,
    );
    expect(html).toContain(
      '<span class="qv-update-banner-text"><span class="qv-update-error">The updated version did not start; the previous version was restored.</span></span>',
    );
    expect(html).not.toContain('update-banner-install');
  });

  it('draws the status bar with its test ids in the provided language', () => {
    const html = renderToStaticMarkup(
      <LocaleProvider locale="en">
        <UpdateBanner state={{ ...found, error: { kind: 'install', detail: 'x' } }} onInstall={() => {}} />
      </LocaleProvider>,
    );
    expect(html).toContain('role="status"');
    expect(html).toContain('data-testid="update-banner-install"');
    expect(html).toContain('Version 0.2.0 is available. <span class="qv-update-error">The update failed: x</span>');
    expect(html).toContain('>Update and restart</button>');
  });
});
