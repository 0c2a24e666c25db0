// The application's version, for the update controller; never fails.
import { findBridge, invoke, type Bridge } from './bridge';
import { SHELL_OPERATIONS } from './commands';

export async function readAppVersion(bridge: Bridge | null = findBridge()): Promise<string | null> {
  if (!bridge) return null;
  try {
    const value = await invoke(bridge, SHELL_OPERATIONS.appVersion);
    return typeof value === 'string' ? value : null;
  } catch {
    return null;
  }
}
