// Lettering: balloon geometry for the renderer and the four letter edits.
// Names chosen here for operations the domain leaves unnamed:
//   balloonShape (shape of a type), tailVector, fitBox, balloonSeed, noise,
//   outlinePath, ringCount, thoughtBubbles, findLetter, sameLetter, applyLetterEdit.
export { balloonShape, tailVector, ringCount, fitBox, type BalloonShape, type ShapeKind, type Vector, type FittedBox } from './shapes';
export { balloonSeed, noise } from './seed';
export { outlinePath, bumpCount } from './outline';
export { thoughtBubbles, type ThoughtBubble } from './bubbles';
export {
  findLetter,
  sameLetter,
  applyLetterEdit,
  LetterNotFoundError,
  LetterEditError,
  type LetterRef,
  type LetterEdit,
  type LetterDraft,
} from './edits';
