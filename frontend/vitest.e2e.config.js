// End-to-end run: the page in Chromium against a real kavro-web (see e2e/harness.js).
import { defineConfig } from 'vitest/config';

export default defineConfig({
  test: {
    include: ['e2e/**/*.test.js'],
    testTimeout: 120000,
    hookTimeout: 60000,
    // Each file starts its own server and browser; one at a time keeps two cores responsive.
    fileParallelism: false,
    // What a poll waits for (a month, a save that waits for the autosave) can take seconds on a busy
    // machine; a poll still ends as soon as its condition holds.
    expect: { poll: { timeout: 20000 } },
  },
});
