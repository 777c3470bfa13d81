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

/** kavro-web: POST /call/<Method> with the arguments as a JSON array and the page's token. */
async function call_web(method, args) {
  const token = new URLSearchParams(window.location.search).get('token') ?? '';
  const response = await fetch(`/call/${encodeURIComponent(method)}`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json', 'X-Kavro-Token': token },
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
  return stubs ? call_desktop(stubs, method, args) : call_web(method, args);
}

// Any property is a method of the service; 'then' is left out so the object is never taken for a promise.
const App = new Proxy({}, {
  get(_, method) {
    if (typeof method !== 'string' || method === 'then') return undefined;
    return (...args) => call(method, args);
  },
});

export const main = { App };
