// The closed vocabularies of the domain, in the order the studio keeps them.
// Generated from the domain tables; edit with care, labels are shown verbatim.

export const SHOTS = [
  { value: 'extreme-long', ja: '超ロング', en: 'Extreme long shot' },
  { value: 'long', ja: 'ロング', en: 'Long shot' },
  { value: 'medium', ja: 'ミドル', en: 'Medium shot' },
  { value: 'bust', ja: 'バストアップ', en: 'Bust shot' },
  { value: 'face-close-up', ja: '顔のクローズアップ', en: 'Face close-up' },
  { value: 'chest-close-up', ja: '胸元のクローズアップ', en: 'Chest close-up' },
  { value: 'hands-close-up', ja: '手元のクローズアップ', en: 'Hands close-up' },
  { value: 'feet-close-up', ja: '足元のクローズアップ', en: 'Feet close-up' },
  { value: 'full-body', ja: '全身', en: 'Full body' },
  { value: 'eyes-close-up', ja: '目のクローズアップ', en: 'Eyes close-up' },
  { value: 'distant-view', ja: '遠景', en: 'Distant view' },
  { value: 'whole-view', ja: '全景', en: 'Whole view' },
] as const;
export type Shot = (typeof SHOTS)[number]['value'];

export const ANGLES = [
  { value: 'eye-level', ja: '水平', en: 'Eye level' },
  { value: 'low-angle', ja: 'あおり', en: 'Low angle' },
  { value: 'high-angle', ja: '俯瞰', en: 'High angle' },
  { value: 'looking-up', ja: '見上げ', en: 'Looking up' },
] as const;
export type Angle = (typeof ANGLES)[number]['value'];

export type OverlayKind = 'none' | 'radial' | 'speed' | 'wash' | 'fade';

export const EFFECTS = [
  { value: 'low-evening-sun', ja: '夕方の斜光', en: 'Low evening sun', overlay: 'none' },
  { value: 'backlight', ja: '逆光', en: 'Backlight', overlay: 'radial' },
  { value: 'focus-lines', ja: '集中線', en: 'Focus lines', overlay: 'radial' },
  { value: 'thin-focus-lines', ja: '細い集中線', en: 'Thin focus lines', overlay: 'radial' },
  { value: 'speed-lines', ja: 'スピード線', en: 'Speed lines', overlay: 'speed' },
  { value: 'dark-tone', ja: 'トーン暗め', en: 'Dark tone', overlay: 'wash' },
  { value: 'dust-cloud', ja: '土煙', en: 'Dust cloud', overlay: 'none' },
  { value: 'flashback', ja: '回想', en: 'Flashback', overlay: 'fade' },
] as const satisfies readonly { value: string; ja: string; en: string; overlay: OverlayKind }[];
export type Effect = (typeof EFFECTS)[number]['value'];

export const CORNERS = [
  { value: 'top-left', ja: '左上', en: 'Top left' },
  { value: 'top', ja: '上部', en: 'Top' },
  { value: 'top-right', ja: '右上', en: 'Top right' },
  { value: 'left', ja: '左側', en: 'Left' },
  { value: 'center', ja: '中央', en: 'Center' },
  { value: 'right', ja: '右側', en: 'Right' },
  { value: 'bottom-left', ja: '左下', en: 'Bottom left' },
  { value: 'bottom', ja: '下部', en: 'Bottom' },
  { value: 'bottom-right', ja: '右下', en: 'Bottom right' },
] as const;
export type Corner = (typeof CORNERS)[number]['value'];

export const BALLOON_TYPES = [
  { value: 'normal', ja: 'ふつう', en: 'Plain' },
  { value: 'thought', ja: '思考', en: 'Thought' },
  { value: 'mono', ja: '四角（説明）', en: 'Box (narration)' },
  { value: 'shout', ja: 'ギザギザ（叫び）', en: 'Jagged (shout)' },
  { value: 'spiky', ja: 'トゲトゲ（強い）', en: 'Spiky (emphatic)' },
  { value: 'cloud', ja: '雲型（声が大きい）', en: 'Cloud (loud)' },
  { value: 'cloud2', ja: '二重雲型（特別な声）', en: 'Double cloud (special voice)' },
  { value: 'none', ja: '枠なし', en: 'No outline' },
] as const;
export type BalloonType = (typeof BALLOON_TYPES)[number]['value'];

export const TAILS = [
  { value: 'top', ja: '上', en: 'Top' },
  { value: 'bottom', ja: '下', en: 'Bottom' },
  { value: 'left', ja: '左', en: 'Left' },
  { value: 'right', ja: '右', en: 'Right' },
  { value: 'top-left', ja: '左上', en: 'Top left' },
  { value: 'top-right', ja: '右上', en: 'Top right' },
  { value: 'bottom-left', ja: '左下', en: 'Bottom left' },
  { value: 'bottom-right', ja: '右下', en: 'Bottom right' },
] as const;
export type Tail = (typeof TAILS)[number]['value'];

export const FRAME_POSITIONS = [
  { value: 'left', ja: '画面左', en: 'Frame left' },
  { value: 'center', ja: '画面中央', en: 'Frame center' },
  { value: 'right', ja: '画面右', en: 'Frame right' },
] as const;
export type FramePosition = (typeof FRAME_POSITIONS)[number]['value'];

export const DIRECTIONS = [
  { value: 'rtl', ja: '右綴じ', en: 'Right-to-left' },
  { value: 'ltr', ja: '左綴じ', en: 'Left-to-right' },
] as const;
export type Direction = (typeof DIRECTIONS)[number]['value'];

export const WRITING_MODES = [
  { value: 'vertical', ja: '縦書き', en: 'Vertical' },
  { value: 'horizontal', ja: '横書き', en: 'Horizontal' },
] as const;
export type WritingMode = (typeof WRITING_MODES)[number]['value'];

/** Trim sizes in millimetres, width × height. */
export const PAGE_SIZES = [
  { value: 'B5', ja: 'B5', en: 'B5', trimMm: [182, 257] },
  { value: 'A5', ja: 'A5', en: 'A5', trimMm: [148, 210] },
  { value: 'B6', ja: 'B6', en: 'B6', trimMm: [128, 182] },
  { value: 'shinsho', ja: '新書判', en: 'Shinsho (112×174)', trimMm: [112, 174] },
  { value: 'B4', ja: 'B4', en: 'B4', trimMm: [257, 364] },
] as const;
export type PageSize = (typeof PAGE_SIZES)[number]['value'];
