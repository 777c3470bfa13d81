// The page's number formatting inside Chromium, through the fixed-address format module the shells serve.
import { afterAll, beforeAll, expect, test } from 'vitest';
import { launch_browser, open_page, start_kavro_web } from './harness.js';

let server;
let browser;
let page;

beforeAll(async () => {
  server = await start_kavro_web();
  browser = await launch_browser();
  ({ page } = await open_page(browser));
  await page.goto(server.url);
});

afterAll(async () => {
  await browser?.close();
  await server?.stop();
});

test('Chromium writes the Swiss grouping sign and rounds halves away from zero', async () => {
  // Given as text: the test runner would otherwise rewrite the page's import() for Node.
  const written = await page.evaluate(`import('./assets/format.js').then(({ format_money, format_number }) => [
    format_money(1800000, 0, true),
    format_money(-670000),
    format_money(1234.5678),
    format_number(-2.5, false, 0),
    format_number(1234.5, false, 0),
  ])`);
  expect(written).toEqual(['+1\u2019800\u2019000 CHF', '-670\u2019000 CHF', '1\u2019234.568 CHF', '-3', '1\u2019235']);
});
