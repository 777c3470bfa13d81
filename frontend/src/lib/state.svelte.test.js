// @vitest-environment jsdom
// Checks the start-up fetch of the working copies: order of calls and snapshots, and deep observation.
import { expect, test, vi } from 'vitest';
import { flushSync } from 'svelte';

const calls = [];
vi.mock('./bridge.js', () => {
  const answers = {
    Get_Decisions: { Marketing: { Price: 0 }, Production: { Machines: null, Logistics: null } },
    Get_External_Factors: { Machine_on_offer: { Value: 0 }, External_storage_price: 0 },
  };
  const App = new Proxy({}, {
    get: (_, method) => async (...args) => {
      calls.push(`${method}(${args.join(', ')}) start`);
      await new Promise((resolve) => setTimeout(resolve, 5));
      calls.push(`${method} answered`);
      return structuredClone(answers[method]);
    },
  });
  return { main: { App } };
});

const { decisions, load_working_copies } = await import('./state.svelte.js');

test('decisions are fetched before factors, snapshots are written factors first, copies observe every depth', async () => {
  const log = vi.spyOn(console, 'log').mockImplementation(() => {});
  await load_working_copies();
  expect(calls).toEqual([
    'Get_Decisions(0, 0) start',
    'Get_Decisions answered',
    'Get_External_Factors(0, 0) start',
    'Get_External_Factors answered',
  ]);
  expect(log.mock.calls.map(([snapshot]) => Object.keys(snapshot))).toEqual([
    ['Machine_on_offer', 'External_storage_price'],
    ['Marketing', 'Production'],
  ]);
  expect(decisions.Production.Machines).toBeNull();
  log.mockRestore();

  const seen = [];
  const stop = $effect.root(() => {
    $effect(() => {
      seen.push(JSON.stringify(decisions.Production));
    });
  });
  flushSync();
  decisions.Production.Machines = [];
  flushSync();
  decisions.Production.Machines.push({ Value: 5 });
  flushSync();
  stop();
  expect(seen).toEqual([
    '{"Machines":null,"Logistics":null}',
    '{"Machines":[],"Logistics":null}',
    '{"Machines":[{"Value":5}],"Logistics":null}',
  ]);
});
