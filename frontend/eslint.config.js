// The page's lint: ESLint's recommended JavaScript rules and the Svelte plugin's, over the page, its
// unit tests and the browser tests.
import js from '@eslint/js';
import svelte from 'eslint-plugin-svelte';
import globals from 'globals';

export default [
  { ignores: ['dist/', 'node_modules/'] },
  js.configs.recommended,
  ...svelte.configs.recommended,
  // Unit tests that use runes are compiled as Svelte modules too, though their names end in .test.js
  // (the Svelte parser takes such a name for a component): the runes are their globals.
  {
    files: ['**/*.svelte.test.js'],
    languageOptions: { globals: { $state: 'readonly', $derived: 'readonly', $effect: 'readonly' } },
  },
  { languageOptions: { globals: { ...globals.browser } } },
  // The browser tests, the configurations and the build scripts run in Node.
  { files: ['e2e/**/*.js', '*.config.js', 'scripts/**/*.js'], languageOptions: { globals: { ...globals.node } } },
];
