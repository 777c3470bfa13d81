// The one way into the game service: main.App.<Method>(...args) over whichever transport the page runs in.

/** Desktop window: the shell's injected stub posts the call; its answer is the result's JSON text. */
function call_desktop(stubs, method, args) {
  const stub = stubs[method];
  if (typeof stub !== 'function') return Promise.reject(new Error(`unknown method ${method}`));
  return Promise.resolve(stub(...args)).then(
    (json_text) => (json_text === undefined || json_text === null ? null : JSON.parse(json_text)),
    (error) => {
      throw error instanceof Error ? error : new Error(String(error));
    },
  );
}

/**
 * The seat token of a hosted game this page plays in, or null. While it is set every call goes to
 * /seat/<Method> with it, and the host checks each one against the seat.
 */
let seat_token = null;

/** Plays in a hosted game with this seat token from now on (null: back to the page's own game). */
export function use_seat(token) {
  seat_token = token;
}

/** Whether the page plays in a hosted game. */
export function in_hosted_game() {
  return seat_token !== null;
}

/**
 * kavro-web: POST /call/<Method> with the arguments as a JSON array and the page's token, or, in a
 * hosted game (and to join one, as_seat with no token yet), POST /seat/<Method> with the seat token.
 */
async function call_web(method, args, as_seat = seat_token !== null) {
  const headers = { 'Content-Type': 'application/json' };
  if (as_seat) {
    if (seat_token !== null) headers['X-Kavro-Seat'] = seat_token;
  } else {
    headers['X-Kavro-Token'] = new URLSearchParams(window.location.search).get('token') ?? '';
  }
  const response = await fetch(`/${as_seat ? 'seat' : 'call'}/${encodeURIComponent(method)}`, {
    method: 'POST',
    headers,
    body: JSON.stringify(args),
  });
  let answer;
  try {
    answer = await response.json();
  } catch {
    throw new Error(`${method} failed: HTTP ${response.status}`);
  }
  if (answer !== null && typeof answer === 'object' && 'error' in answer) throw new Error(answer.error);
  if (!response.ok || answer === null || typeof answer !== 'object') {
    throw new Error(`${method} failed: HTTP ${response.status}`);
  }
  return answer.result ?? null;
}

/** Calls method with args; resolves to the parsed result (null for none), rejects with the service's error text. */
function call(method, args) {
  const stubs = globalThis.window?.main?.App;
  return stubs && seat_token === null ? call_desktop(stubs, method, args) : call_web(method, args);
}

/**
 * The desktop window's page to host a game from (its own server's, as kavro-web serves it), or null
 * where the page is served over HTTP already and hosts itself.
 */
export function desktop_host_page() {
  const stubs = globalThis.window?.main?.App;
  return typeof stubs?.Host_page === 'function' ? call_desktop(stubs, 'Host_page', []) : null;
}

/** Join_game or Watch_game of a hosted game, before the page has a seat. */
export function join_call(method, args) {
  return call_web(method, args, true);
}

// Any property is a method of the service; 'then' is left out so the object is never taken for a promise.
const App = new Proxy({}, {
  get(_, method) {
    if (typeof method !== 'string' || method === 'then') return undefined;
    return (...args) => call(method, args);
  },
});

export const main = { App };
