// The application's update flow: the controller behind the update banner, the
// backend it drives, and the error type every update failure becomes.
export {
  CHECK_INTERVAL_MS,
  createAppUpdate,
  initialUpdateState,
  type AppUpdate,
  type AppUpdateOptions,
  type UpdateBackend,
  type UpdateError,
  type UpdateInfo,
  type UpdateMode,
  type UpdateState,
  type UpdateStore,
} from './app-update';
export { AI_CLI_ERROR_CODES, AiCliError, toAiCliError, type AiCliErrorCode } from './ai-cli-error';
export { createPlainStore, type PlainStore } from './plain-store';
