import { describe, expect, it } from 'vitest';
import { initialOf, isComposing, isSendOnEnter, isTextEntry, matchesShortcut, type KeyLike, type KeyTargetLike } from './keys';

describe('key tests', () => {
  it.each<[string, KeyLike, boolean]>([
    ['plain Enter', { key: 'Enter' }, true],
    ['Shift+Enter (Shift is not consulted)', { key: 'Enter', shiftKey: true }, true],
    ['Enter while composing', { key: 'Enter', isComposing: true }, false],
    ['Enter with key code 229', { key: 'Enter', keyCode: 229 }, false],
    ['another key', { key: 'a' }, false],
  ])('send on %s → %s', (_n, event, want) => expect(isSendOnEnter(event)).toBe(want));

  it('sees composition by flag or key code', () => {
    expect([isComposing({ key: 'x', isComposing: true }), isComposing({ key: 'x', keyCode: 229 }), isComposing({ key: 'x' })]).toEqual([
      true,
      true,
      false,
    ]);
  });

  it.each<[string, KeyLike, boolean]>([
    ['Command+B', { key: 'b', metaKey: true }, true],
    ['Control+B', { key: 'b', ctrlKey: true }, true],
    ['Command+B with caps lock', { key: 'B', metaKey: true }, true],
    ['Command+Shift+B', { key: 'B', metaKey: true, shiftKey: true }, false],
    ['Command+Alt+B', { key: 'b', metaKey: true, altKey: true }, false],
    ['plain B', { key: 'b' }, false],
    ['Command+N', { key: 'n', metaKey: true }, false],
  ])('%s matches the sidebar shortcut: %s', (_n, event, want) => expect(matchesShortcut(event, 'b')).toBe(want));

  it('matches a shortcut that asks for Shift only with Shift', () => {
    expect(matchesShortcut({ key: 'B', metaKey: true, shiftKey: true }, 'b', true)).toBe(true);
    expect(matchesShortcut({ key: 'b', metaKey: true }, 'b', true)).toBe(false);
  });

  it.each([
    ['  山田 ', '描', '山'],
    ['𠮷野', '描', '𠮷'],
    ['   ', '描', '描'],
    ['', 'M', 'M'],
  ])('the initial of %j is %s', (text, fallback, want) => expect(initialOf(text, fallback)).toBe(want));
});

describe('isTextEntry', () => {
  it.each<[string, KeyTargetLike | null, boolean]>([
    ['a text area', { tagName: 'TEXTAREA' }, true],
    ['an input without a type', { tagName: 'INPUT' }, true],
    ['a search input', { tagName: 'INPUT', type: 'search' }, true],
    ['an editable element', { tagName: 'DIV', isContentEditable: true }, true],
    ['a button', { tagName: 'BUTTON', type: 'submit' }, false],
    ['a check box', { tagName: 'INPUT', type: 'checkbox' }, false],
    ['the page body', { tagName: 'BODY', isContentEditable: false }, false],
    ['no target', null, false],
  ])('%s → %s', (_n, target, want) => expect(isTextEntry(target)).toBe(want));
});
