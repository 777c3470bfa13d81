// What kavro-web serves besides the menu: the font, the wallpaper, the theme, and the formatters inside Chromium.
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
  expect(written).toEqual(['+1\u2019800\u2019000 CHF', '-670\u2019000 CHF', '1\u2019234.57 CHF', '-3', '1\u2019235']);
});

test('the Nunito font and the wallpaper load from the served page', async () => {
  const loaded = await page.evaluate(async () => {
    const faces = await document.fonts.load('16px Nunito');
    // The wallpaper is referenced from the bundled stylesheet, relative to it.
    const sheet_text = (sheet) => [...sheet.cssRules].map((rule) => rule.cssText).join('\n');
    const sheet = [...document.styleSheets].find((candidate) => sheet_text(candidate).includes('wallpaper'));
    const relative = /url\("?([^")]*wallpaper[^")]*)"?\)/.exec(sheet_text(sheet))[1];
    const address = new URL(relative, sheet.href).href;
    const image = new Image();
    image.src = address;
    await image.decode();
    return {
      faces: faces.map((face) => [face.family, face.weight, face.style, face.status]),
      size: [image.naturalWidth, image.naturalHeight],
      type: (await fetch(address)).headers.get('Content-Type'),
    };
  });
  expect(loaded.faces).toEqual([['Nunito', '400', 'normal', 'loaded']]);
  expect(loaded.size).toEqual([637, 358]);
  expect(loaded.type).toMatch(/^image\/jpeg/);
});

test('the theme sets the palette and the base looks', async () => {
  const looks = await page.evaluate(() => {
    const root = getComputedStyle(document.documentElement);
    const variable = (name) => root.getPropertyValue(name).trim();
    const button = document.createElement('button');
    document.body.append(button);
    const style = getComputedStyle(button);
    const result = {
      palette: ['--second-color', '--accent-color', '--green', '--red', '--border', '--window-border'].map(variable),
      page: [root.backgroundColor, root.color, root.textAlign],
      button: [style.width, style.borderTopWidth, style.borderTopStyle, style.borderRadius, style.fontSize, style.cursor],
    };
    button.remove();
    return result;
  });
  expect(looks.palette).toEqual(['#121212', '#6b6b6b', '#2f9e44', '#e03131', '2px solid white', '1px solid gray']);
  expect(looks.page).toEqual(['rgb(18, 18, 18)', 'rgb(255, 255, 255)', 'center']);
  expect(looks.button).toEqual(['120px', '2px', 'solid', '8px', '17px', 'pointer']);
});
