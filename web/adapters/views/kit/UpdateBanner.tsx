// Offers a found update and shows the install's progress or failure, and
// that an update did not start and the previous version runs again.
import { SETTINGS, type KitT } from './text';
import { useKitText } from './locale';

/** The part of the update state the banner reads; absent keys count as idle. */
export interface UpdateBannerState {
  readonly version?: string | null;
  readonly checking?: boolean;
  readonly available?: { readonly version?: string | null } | null;
  readonly installing?: boolean;
  readonly progress?: number | null;
  readonly installed?: boolean;
  readonly error?: { readonly kind: string; readonly detail?: string } | null;
  readonly restored?: boolean;
}

export interface BannerModel {
  readonly text: string;
  readonly error: string | null;
  /** Null when there is nothing to install. */
  readonly button: string | null;
  readonly disabled: boolean;
}

// Halves upwards: 0.425 is 42.5 %, which shows as 43, not the 42 of float noise.
export function progressPercent(progress: number): number {
  return Math.round(Number((progress * 100).toFixed(6)));
}

export function bannerModel(state: UpdateBannerState | null | undefined, t: KitT): BannerModel | null {
  if (!state) return null;
  const notStarted = state.restored === true ? t('updateNotStarted') : null;
  if (state.available == null || state.installed === true) {
    return notStarted === null ? null : { text: '', error: notStarted, button: null, disabled: true };
  }
  const installing = state.installing === true;
  const button = !installing
    ? t('updateInstall')
    : state.progress == null
      ? t('updateDownloading')
      : t('updateDownloadingProgress', { percent: progressPercent(state.progress) });
  const error =
    state.error?.kind === 'install' ? t('updateFailed', { detail: state.error.detail ?? '' }) : notStarted;
  return {
    text: t('updateAvailable', { version: state.available.version ?? '' }),
    error,
    button,
    disabled: installing || state.checking === true,
  };
}

export interface UpdateBannerProps {
  readonly state: UpdateBannerState | null | undefined;
  readonly onInstall: () => void;
  readonly onDismiss?: () => void;
}

export function UpdateBanner({ state, onInstall }: UpdateBannerProps) {
  const model = bannerModel(state, useKitText(SETTINGS));
  if (!model) return null;
  return (
    <div className="qv-update-banner" role="status" data-testid="update-banner">
      <span className="qv-update-banner-text">
        {model.text}
        {model.error !== null && (
          <>
            {model.text !== '' && ' '}
            <span className="qv-update-error">{model.error}</span>
          </>
        )}
      </span>
      {model.button !== null && (
        <button
          type="button"
          className="qv-button qv-primary"
          data-testid="update-banner-install"
          disabled={model.disabled}
          onClick={onInstall}
        >
          {model.button}
        </button>
      )}
    </div>
  );
}
