// End-to-end harness: kavro-web from a fresh temporary data folder, Debian's Chromium driven by playwright-core.
import { spawn } from 'node:child_process';
import { existsSync } from 'node:fs';
import { copyFile, chmod, mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const repo_root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');

/** Resolves once the page has drawn two more frames: what an input just started has then reached the page. */
function frames_drawn(page) {
  return page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
}

/** Waits until every fade, slide and other animation of the page that ends has ended (endless ones, a loader's dots, aside). */
export async function animations_settled(page) {
  await frames_drawn(page);
  await page.waitForFunction(() =>
    document
      .getAnimations()
      .every((animation) => animation.playState !== 'running' || animation.effect?.getComputedTiming().endTime === Infinity),
  );
}

/** The kavro-web executable under test: $KAVRO_WEB, else the one the release build made. */
export const kavro_web_path = process.env.KAVRO_WEB
  ? path.resolve(process.env.KAVRO_WEB)
  : ['build/release/bin/kavro-web', 'build/release/shell/web/kavro-web']
      .map((relative) => path.join(repo_root, relative))
      .find(existsSync) ?? path.join(repo_root, 'build/release/bin/kavro-web');

const ADDRESS_LINE = /Kavro is served at (http:\/\/127\.0\.0\.1:\d+\/\?token=\S+)/;

/**
 * Copies kavro-web into a new temporary folder (its data folder is the folder holding it) and starts it;
 * given a folder (one a stopped server kept), starts it there again, as a restart of the game would.
 * Resolves to { url, folder, output, stop }: url is the printed address with the token, output collects
 * what the server writes (standard output and error), stop() ends it and removes the folder, unless
 * stop({ keep_folder: true }). env: variables to set for the server beside the test's own.
 */
export async function start_kavro_web({ timeout_ms = 15000, folder: given_folder = null, env = {} } = {}) {
  const folder = given_folder ?? (await mkdtemp(path.join(tmpdir(), 'kavro-e2e-')));
  const executable = path.join(folder, 'kavro-web');
  await copyFile(kavro_web_path, executable);
  await chmod(executable, 0o755);

  const server = spawn(executable, [], { cwd: folder, stdio: ['ignore', 'pipe', 'pipe'], env: { ...process.env, ...env } });
  const output = [];
  // A test worker torn down before stop() (a timeout, a crash) must not leave the server running.
  const kill_on_exit = () => server.kill('SIGKILL');
  process.once('exit', kill_on_exit);
  const exited = new Promise((resolve) =>
    server.once('exit', (code, signal) => {
      process.removeListener('exit', kill_on_exit);
      resolve({ code, signal });
    }),
  );

  const url = await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`kavro-web printed no address in ${timeout_ms} ms:\n${output.join('')}`)), timeout_ms);
    const collect = (chunk) => {
      output.push(chunk.toString());
      const match = ADDRESS_LINE.exec(output.join(''));
      if (match) {
        clearTimeout(timer);
        resolve(match[1]);
      }
    };
    server.stdout.on('data', collect);
    server.stderr.on('data', (chunk) => output.push(chunk.toString()));
    server.once('error', (error) => {
      clearTimeout(timer);
      reject(error);
    });
    exited.then(({ code, signal }) => {
      clearTimeout(timer);
      reject(new Error(`kavro-web ended early (${code ?? signal}):\n${output.join('')}`));
    });
  }).catch(async (error) => {
    server.kill('SIGKILL');
    await rm(folder, { recursive: true, force: true });
    throw error;
  });

  async function stop({ keep_folder = false } = {}) {
    if (server.exitCode === null && server.signalCode === null) server.kill('SIGTERM');
    const stuck = setTimeout(() => server.kill('SIGKILL'), 5000);
    const result = await exited;
    clearTimeout(stuck);
    if (!keep_folder) await rm(folder, { recursive: true, force: true });
    return result;
  }

  return { url, folder, output, stop };
}

/**
 * Holds back the page's calls of one service method until release() is called, so that what the page
 * shows while it waits can be seen. The calls still reach the real service afterwards.
 */
export async function hold_calls(page, method) {
  let release;
  const released = new Promise((resolve) => (release = resolve));
  await page.route(`**/call/${method}`, async (route) => {
    await released;
    await route.continue();
  });
  return release;
}

/** Where end-to-end runs leave their screenshots. */
export const screenshot_folder = path.join(repo_root, 'test-results');

/** Flags for Debian's Chromium in a container without a GPU or a user profile to sync. */
const CHROMIUM_ARGS = [
  '--headless',
  '--no-sandbox',
  '--disable-gpu',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
];

/** Starts Chromium (Debian's /usr/bin/chromium unless $CHROMIUM says otherwise). */
export function launch_browser() {
  return chromium.launch({ executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium', args: CHROMIUM_ARGS });
}

/**
 * Opens a page of 1440x900 (the window's size) that records its console and its service calls.
 * console_lines holds { type, text, values } in order (values: the logged arguments as JSON values);
 * calls holds the names of the service methods the page called, in order.
 */
export async function open_page(browser) {
  const page = await browser.newPage({ viewport: { width: 1440, height: 900 } });
  const console_lines = [];
  const calls = [];
  const pending = [];
  page.on('console', (message) => {
    const line = { type: message.type(), text: message.text(), values: [] };
    console_lines.push(line);
    pending.push(
      Promise.all(message.args().map((arg) => arg.jsonValue().catch(() => undefined))).then((values) => {
        line.values = values;
      }),
    );
  });
  page.on('request', (request) => {
    const match = /\/call\/([^/?]+)$/.exec(new URL(request.url()).pathname);
    if (match && request.method() === 'POST') calls.push(decodeURIComponent(match[1]));
  });
  /** Waits until the values of every console line so far have been read. */
  const settle_console = () => Promise.all(pending);
  return { page, console_lines, calls, settle_console };
}

/**
 * A kavro-web, a browser and a page opened on the game; close() stops all three.
 * before_open(server) may change the data folder after the server started and before the page loads;
 * before_goto(page) may set up routes on the page before it loads.
 */
export async function start_game_page({ before_open, before_goto } = {}) {
  const server = await start_kavro_web();
  let browser;
  try {
    await before_open?.(server);
    browser = await launch_browser();
    const opened = await open_page(browser);
    await before_goto?.(opened.page);
    await opened.page.goto(server.url);
    return {
      ...opened,
      server,
      browser,
      async close() {
        await browser.close();
        await server.stop();
      },
    };
  } catch (error) {
    await browser?.close();
    await server.stop();
    throw error;
  }
}
