// Every name the page calls the host by. The host's command table answers
// exactly these; a native test reads this file and compares the two lists.
export const COMMANDS = {
  eventsAppend: 'morv_events_append',
  eventsLoad: 'morv_events_load',
  eventsLoadContext: 'morv_events_load_context',
  workIds: 'morv_work_ids',
  storePath: 'morv_store_path',
  artGenerate: 'morv_art_generate',
  artRead: 'morv_art_read',
  artAvailable: 'morv_art_available',
} as const;

// The shell's own operations, which the allow-list guards.
export const SHELL_OPERATIONS = {
  appVersion: 'app_version',
  check: 'plugin:updater|check',
  downloadAndInstall: 'plugin:updater|download_and_install',
  progress: 'plugin:updater|progress',
  restored: 'plugin:updater|restored',
  restart: 'plugin:process|restart',
} as const;
