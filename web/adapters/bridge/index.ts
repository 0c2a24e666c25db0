// The interface's side of the host's command bridge, and the browser's stand-ins.
export { findBridge, detectRuntime, invoke, type Bridge, type Runtime } from './bridge';
export { backendError } from './errors';
export { IpcEventStore, readStorePath } from './event-store';
export { offerFlush } from './flush';
export { IpcImageGenerator, NoImageGenerator, artResultOf, failureKindOf } from './image-generator';
export { readAppVersion } from './version';
