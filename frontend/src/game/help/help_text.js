// The Help page's text: docs/HOW_THE_MARKET_WORKS.md, kept beside the rules, read into blocks the
// page draws. The file holds only headings ("# ", "## "), paragraphs and lists ("- ").

/** [{ kind: 'title' | 'heading' | 'paragraph' | 'list', text | items }] of a text in that form. */
export function help_blocks(markdown) {
  const blocks = [];
  for (const chunk of markdown.split(/\n\s*\n/)) {
    const lines = chunk.split('\n').map((line) => line.trim()).filter(Boolean);
    if (lines.length === 0) continue;
    if (lines[0].startsWith('# ')) blocks.push({ kind: 'title', text: lines[0].slice(2) });
    else if (lines[0].startsWith('## ')) blocks.push({ kind: 'heading', text: lines[0].slice(3) });
    else if (lines.every((line) => line.startsWith('- '))) blocks.push({ kind: 'list', items: lines.map((line) => line.slice(2)) });
    else blocks.push({ kind: 'paragraph', text: lines.join(' ') });
  }
  return blocks;
}
