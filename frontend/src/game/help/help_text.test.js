import { describe, expect, test } from 'vitest';
import { readFileSync } from 'node:fs';
import { help_blocks } from './help_text.js';

describe('help text', () => {
  test('headings, paragraphs and lists', () => {
    expect(help_blocks('# Title\n\n## Part\n\nOne line\nand the next.\n\n- a\n- b\n')).toEqual([
      { kind: 'title', text: 'Title' },
      { kind: 'heading', text: 'Part' },
      { kind: 'paragraph', text: 'One line and the next.' },
      { kind: 'list', items: ['a', 'b'] },
    ]);
  });

  test('the shipped Help page reads whole: every reason the Market window names is explained', () => {
    const text = readFileSync(new URL('../../../../docs/HOW_THE_MARKET_WORKS.md', import.meta.url), 'utf8');
    const blocks = help_blocks(text);
    expect(blocks[0]).toEqual({ kind: 'title', text: 'How the market works' });
    const words = JSON.stringify(blocks);
    for (const reason of ['Sold out', 'Above what they would pay', 'Below their purchase threshold', 'Preferred another offer']) {
      expect(words).toContain(reason);
    }
  });
});
