// @vitest-environment jsdom
// Checks both transports of the call bridge: the desktop window's stubs and kavro-web's HTTP calls.
import { afterEach, describe, expect, test, vi } from 'vitest';
import { main } from './bridge.js';

afterEach(() => {
  delete window.main;
  vi.unstubAllGlobals();
  window.history.replaceState(null, '', '/');
});

describe('desktop window', () => {
  test('answers arrive as JSON text and are parsed; failures keep their text', async () => {
    const stub = vi.fn(async (name) => (name === 'Ada' ? JSON.stringify({ Greeting: `Hello ${name}` }) : Promise.reject(new Error('invalid company'))));
    window.main = { App: { Greet: stub, Initial_app_load: async () => 'null' } };
    await expect(main.App.Greet('Ada')).resolves.toEqual({ Greeting: 'Hello Ada' });
    await expect(main.App.Greet('Bob')).rejects.toThrow(new Error('invalid company'));
    await expect(main.App.Initial_app_load()).resolves.toBeNull();
    await expect(main.App.No_such_method()).rejects.toThrow('unknown method No_such_method');
    expect(stub).toHaveBeenCalledWith('Ada');
  });
});

describe('kavro-web', () => {
  function serve(status, body) {
    const fetch = vi.fn(async () => new Response(body, { status, headers: { 'Content-Type': 'application/json' } }));
    vi.stubGlobal('fetch', fetch);
    return fetch;
  }

  test('posts the arguments as a JSON array with the page token', async () => {
    window.history.replaceState(null, '', '/?token=abc123');
    const fetch = serve(200, '{"result":{"Step":-1}}');
    await expect(main.App.Get_Decisions(0, 0)).resolves.toEqual({ Step: -1 });
    const [address, request] = fetch.mock.calls[0];
    expect(address).toBe('/call/Get_Decisions');
    expect(request.method).toBe('POST');
    expect(request.headers['X-Kavro-Token']).toBe('abc123');
    expect(request.body).toBe('[0,0]');
  });

  test.each([
    ['a service error', 200, '{"error":"game hasn\'t loaded yet"}', "game hasn't loaded yet"],
    ['a refused call with its text', 400, '{"error":"expected 2 arguments"}', 'expected 2 arguments'],
    ['a refused call without text', 403, 'Forbidden', 'Get_bank_balance failed: HTTP 403'],
  ])('%s rejects with its text', async (_, status, body, text) => {
    serve(status, body);
    await expect(main.App.Get_bank_balance(0)).rejects.toThrow(new Error(text));
  });

  test('a call without a result resolves to null', async () => {
    serve(200, '{"result":null}');
    await expect(main.App.Initial_app_load()).resolves.toBeNull();
  });
});

test('the App object is never taken for a promise', async () => {
  await expect(Promise.resolve(main.App)).resolves.toBe(main.App);
});
