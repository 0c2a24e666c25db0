// What the views draw and list, worked out from the studio state and the work
// alone: the page plan, a panel's marks, the lettering pane's rows and edits,
// the art pane's rows and the press sheet's size and print style.
export * from './plan';
export * from './marks';
export * from './letters';
export * from './artModel';
export * from './printStyle';
