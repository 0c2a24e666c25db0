// The application's version, for the update controller; never fails.
import { findBridge, invoke, type Bridge } from './bridge';

export async function readAppVersion(bridge: Bridge | null = findBridge()): Promise<string | null> {
  if (!bridge) return null;
  try {
    const value = await invoke(bridge, 'app_version');
    return typeof value === 'string' ? value : null;
  } catch {
    return null;
  }
}
