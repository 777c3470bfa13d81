// The page's fades and slides: Svelte's transitions, cut to nothing while the player's settings ask
// for reduced motion. Every component takes its transitions from here.
import { fade as svelte_fade, fly as svelte_fly, slide as svelte_slide } from 'svelte/transition';
import { page_looks } from './page_looks.js';

function unless_reduced(transition) {
  return (node, params = {}) => transition(node, page_looks.reduced_motion ? { ...params, delay: 0, duration: 0 } : params);
}

export const fade = unless_reduced(svelte_fade);
export const fly = unless_reduced(svelte_fly);
export const slide = unless_reduced(svelte_slide);
