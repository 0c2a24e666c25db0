import { describe, expect, it } from 'vitest';
import { createStore } from '../kit';
import { flush, harness } from '../testing/studio';
import { createGuideChat } from './controller';
import { handoffLinks } from './handoff';
import { slugOf } from './links';

describe('hand-off to the studio chat', () => {
  it('closes the guide and posts the question as the author’s message', async () => {
    const h = harness();
    let n = 0;
    const newId = () => `0199f4c0-0000-7000-8000-${String(++n).padStart(12, '0')}`;
    const guide = createGuideChat({ createStore, factory: { newId }, lang: () => 'ja' });
    const links = handoffLinks(guide, h.studio.say);
    guide.toggle();
    guide.send('この見開きはどう思いますか');
    const reply = guide.state.getState().messages[1];
    const seeded = h.s().messages.length;
    links.open(slugOf(reply.id));
    await flush();
    expect(guide.state.getState().open).toBe(false);
    expect(h.s().messages.slice(seeded)[0]).toMatchObject({ me: true, text: 'この見開きはどう思いますか' });
  });
});
