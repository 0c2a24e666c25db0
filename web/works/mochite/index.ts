import { workSource, type WorkSource } from '../rows';
import * as prose from './prose';
import * as table from './table';

export const MOCHITE: WorkSource = workSource('c17e', { ...prose, ...table });
