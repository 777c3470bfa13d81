// Build of the page into dist/ and the unit test run.
import { defineConfig } from 'vite';
import { svelte } from '@sveltejs/vite-plugin-svelte';
import { fileURLToPath } from 'node:url';

const from_here = (relative) => fileURLToPath(new URL(relative, import.meta.url));

// Files the C++ build generates (the record mirrors) live in its build folder, never in src/. The
// build names its folder; unit tests and the dev server use the release preset's.
const generated_dir = process.env.KAVRO_GENERATED_DIR ?? from_here('../build/release/frontend/generated');

export default defineConfig({
  plugins: [svelte()],
  // Relative asset paths, so the page works from any root the shells serve it under.
  base: './',
  build: {
    outDir: 'dist',
    emptyOutDir: true,
    rolldownOptions: {
      // The formatters are a second entry with a fixed address (assets/format.js) and their own export
      // names, so that a desktop smoke test can import them inside the web view and compare its number
      // formatting with Chromium's.
      input: { index: from_here('index.html'), format: from_here('src/lib/format.js') },
      preserveEntrySignatures: 'exports-only',
      output: {
        entryFileNames: (chunk) => (chunk.name === 'format' ? 'assets/format.js' : 'assets/[name]-[hash].js'),
      },
    },
  },
  resolve: {
    alias: { $generated: generated_dir },
    ...(process.env.VITEST ? { conditions: ['browser'] } : {}),
  },
  test: {
    include: ['src/**/*.test.js'],
  },
});
