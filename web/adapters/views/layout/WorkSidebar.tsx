// The sidebar: the works the studio can show, the account foot and the resizer.
import { Plus } from 'lucide-react';
import type { Language, Work } from '../../../model';
import { uiFormat, uiText } from '../../../text';
import { AccountMenu, Resizer, SidebarFrame } from '../kit';
import { SIDEBAR_DEFAULT, SIDEBAR_MAX, SIDEBAR_MIN } from './sidebar';
import { panelCount } from './split';

export interface WorkSidebarProps {
  readonly works: readonly Work[];
  readonly currentId: string;
  readonly lang: Language;
  readonly width: number;
  readonly onSelectWork: (workId: string) => void;
  readonly onCollapse: () => void;
  /** Gets raw widths; the caller clamps. */
  readonly onWidth: (x: number) => void;
}

const nothing = () => {};

export function WorkSidebar({ works, currentId, lang, width, onSelectWork, onCollapse, onWidth }: WorkSidebarProps) {
  return (
    <SidebarFrame brand={<span className="brand">{uiText('appName', lang)}</span>} onCollapse={onCollapse}>
      <button type="button" className="new-work">
        <Plus size={15} aria-hidden /> {uiText('newWork', lang)}
      </button>
      <div className="side-label">{uiText('works', lang)}</div>
      <div className="work-list">
        {works.map((work) => (
          <button
            key={work.id}
            type="button"
            className={work.id === currentId ? 'work on' : 'work'}
            onClick={() => onSelectWork(work.id)}
          >
            {work.meta.title}
            <span className="sub" style={{ display: 'block' }}>
              {uiFormat('worksideSub', { pages: work.pages.length, panels: panelCount(work) }, lang)}
            </span>
          </button>
        ))}
      </div>
      <AccountMenu fallbackInitial={uiText('appInitial', lang)} onOpenSettings={nothing} />
      <Resizer
        width={width}
        min={SIDEBAR_MIN}
        max={SIDEBAR_MAX}
        defaultWidth={SIDEBAR_DEFAULT}
        onPreview={onWidth}
        onCommit={onWidth}
      />
    </SidebarFrame>
  );
}
