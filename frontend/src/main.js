// Page start: take back a hosted game's seat if this browser holds one, fetch the working copies
// (not before joining: a page opened from a host's link may call nothing until it has a seat), then
// draw the root into #app.
import { mount } from 'svelte';
import './theme.css';
import App from './App.svelte';
import { load_working_copies } from './lib/state.svelte.js';
import { hosted_start } from './lobby/hosted.svelte.js';

const target = document.getElementById('app');

hosted_start()
  .then(async (start) => {
    if (start !== 'join') await load_working_copies();
    return start;
  })
  .then(
    (start) => mount(App, { target, props: { hosted_start: start } }),
    (error) => mount(App, { target, props: { start_error: error } }),
  );
