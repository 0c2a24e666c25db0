import { workSource, type WorkSource } from '../rows';
import * as prose from './prose';
import * as table from './table';

export const DAIDA: WorkSource = workSource('da1d', { ...prose, ...table });
