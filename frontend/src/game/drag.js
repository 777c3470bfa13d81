// Pointer dragging for window frames: the node the action sits on is the handle.

/** How far (straight-line, in pixels) the pointer must travel before a press becomes a drag. */
export const DRAG_THRESHOLD = 3;

/**
 * Svelte action making `node` a drag handle.
 * options.position(): the current offsets {x, y} of what is dragged;
 * options.on_start(): the press has become a drag;
 * options.on_move({x, y}): the new whole-pixel offsets while dragging;
 * options.on_end({x, y}): the offsets at release. The click that ends a drag is swallowed.
 */
export function drag(node, options) {
  let current = options;
  /** The armed press: where the pointer went down, the offsets then, and whether it is a drag yet. */
  let press = null;

  function offsets(armed, event) {
    return {
      x: Math.round(armed.start.x + event.clientX - armed.pointer_x),
      y: Math.round(armed.start.y + event.clientY - armed.pointer_y),
    };
  }

  function on_pointerdown(event) {
    if (event.button === 2) return;
    const { x, y } = current.position();
    press = { pointer_x: event.clientX, pointer_y: event.clientY, start: { x, y }, dragging: false };
    window.addEventListener('pointermove', on_pointermove);
    window.addEventListener('pointerup', on_pointerup);
    window.addEventListener('pointercancel', on_pointercancel);
  }

  /** Turns the armed press into a drag once the pointer is far enough away; true while dragging. */
  function start_when_far_enough(armed, event) {
    if (!armed.dragging) {
      const distance = Math.hypot(event.clientX - armed.pointer_x, event.clientY - armed.pointer_y);
      if (distance < DRAG_THRESHOLD) return false;
      armed.dragging = true;
      current.on_start();
    }
    return true;
  }

  function on_pointermove(event) {
    if (!start_when_far_enough(press, event)) return;
    press.last = offsets(press, event);
    current.on_move(press.last);
  }

  // A release far from the press is a drag even when no move arrived in between: a busy
  // browser may deliver a quick flick as just a press and a release.
  function on_pointerup(event) {
    const ended = press;
    release();
    if (!start_when_far_enough(ended, event)) return;
    swallow_next_click();
    current.on_end(offsets(ended, event));
  }

  // A cancelled pointer carries no position: a drag ends where the last move left it.
  function on_pointercancel() {
    const ended = press;
    release();
    if (ended.dragging) current.on_end(ended.last);
  }

  function release() {
    press = null;
    window.removeEventListener('pointermove', on_pointermove);
    window.removeEventListener('pointerup', on_pointerup);
    window.removeEventListener('pointercancel', on_pointercancel);
  }

  node.addEventListener('pointerdown', on_pointerdown);
  return {
    update(options) {
      current = options;
    },
    destroy() {
      if (press) release();
      node.removeEventListener('pointerdown', on_pointerdown);
    },
  };
}

/** Stops the click the browser sends right after the release of a drag; forgets it if none comes. */
function swallow_next_click() {
  function swallow(event) {
    event.stopPropagation();
    event.preventDefault();
  }
  window.addEventListener('click', swallow, { capture: true, once: true });
  setTimeout(() => window.removeEventListener('click', swallow, { capture: true }), 0);
}
