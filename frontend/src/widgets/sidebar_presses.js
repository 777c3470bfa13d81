// Pressed-button rules of a Sidebar, kept apart from its drawing.

/** Pressed flags at creation, from selected_by_default; warns once per extra default. */
export function initial_pressed(buttons) {
  let defaults = 0;
  return buttons.map((button) => {
    const selected = Boolean(button.selected_by_default);
    if (selected && ++defaults > 1) console.warn('multiple buttons selected by default');
    return selected;
  });
}

/**
 * Records a press of button index in pressed (changed in place) and runs its onClick.
 * A dont_keep_pressed button leaves the bar's pressed state as it was.
 */
export function press(buttons, pressed, index) {
  if (index === undefined) {
    console.warn('index has type undefined');
    return;
  }
  const button = buttons[index];
  if (button === undefined) return;
  if (!button.dont_keep_pressed) {
    pressed.fill(false);
    pressed[index] = true;
  }
  button.onClick?.();
}

/** Whether button index is drawn highlighted. */
export function is_highlighted(buttons, pressed, index, keep_pressed) {
  return Boolean(pressed[index] && keep_pressed && !buttons[index].dont_keep_pressed);
}
