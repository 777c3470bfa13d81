// How the page looks by the player's settings: the grouping sign of numbers, the page scale and
// whether anything fades or slides. The formatters and the transitions read it when they run;
// the Settings screen is open only from the main menu, so every screen with figures is drawn anew
// after a change.

/** group: the grouping sign of numbers; reduced_motion: no fades or slides. */
export const page_looks = { group: '\u2019', reduced_motion: false };

/** Takes the looks of a Player_settings record; the scale and the motion also go to the document's CSS. */
export function apply_page_looks(settings, root = globalThis.document?.documentElement) {
  page_looks.group = settings.Number_grouping;
  page_looks.reduced_motion = settings.Reduced_motion;
  if (!root) return;
  root.style.setProperty('--page-scale', String(settings.Page_scale / 100));
  root.classList.toggle('reduced_motion', settings.Reduced_motion);
}
