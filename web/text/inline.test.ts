import { describe, expect, it } from 'vitest';
import { parseInline } from './inline';

const b = (text: string) => ({ kind: 'bold', text });
const c = (text: string) => ({ kind: 'code', text });
const p = (text: string) => ({ kind: 'plain', text });

describe('parseInline', () => {
  it.each([
    ['empty', '', []],
    ['bold, plain, code', '**強く** と `code`', [b('強く'), p(' と '), c('code')]],
    ['shortest bold run', '**a** x **b**', [b('a'), p(' x '), b('b')]],
    ['lone pair as written', '**まだ', [p('**まだ')]],
    ['four asterisks are no run', '**** x', [p('**** x')]],
    ['five asterisks hold a bold star', '*****', [b('*')]],
    ['lone backtick', 'a ` b', [p('a ` b')]],
    ['bold stops at a line break', '**a\nb** x', [p('**a\nb** x')]],
    ['code keeps asterisks literally', '`**x**`', [c('**x**')]],
    ['bold keeps a backtick literally', '**a`b**`', [b('a`b'), p('`')]],
    ['line break stays plain', 'a\nb', [p('a\nb')]],
  ])('%s', (_name, text, runs) => expect(parseInline(text)).toEqual(runs));
});
