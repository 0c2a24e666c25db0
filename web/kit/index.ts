export { createStore } from './store';
export type { KitStore } from './store';
