// Page start: fetch the working copies, then draw the root into #app.
import { mount } from 'svelte';
import './theme.css';
import App from './App.svelte';
import { load_working_copies } from './lib/state.svelte.js';

const target = document.getElementById('app');

load_working_copies().then(
  () => mount(App, { target }),
  (error) => mount(App, { target, props: { start_error: error } }),
);
