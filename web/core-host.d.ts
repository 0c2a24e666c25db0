// The few facilities of the host the core may use. The core is checked
// without the DOM's library, so anything else of a browser's fails to type.

declare function setTimeout(handler: () => void, ms?: number): unknown;
declare function clearTimeout(handle: unknown): void;
declare function setInterval(handler: () => void, ms?: number): unknown;
declare function clearInterval(handle: unknown): void;

declare var crypto: {
  getRandomValues<T extends Uint8Array>(array: T): T;
};
