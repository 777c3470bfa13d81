// The colour class of a figure by its sign: green above zero, red below, the main colour at zero.

export function sign_class(value) {
  if (value > 0) return 'positive';
  if (value < 0) return 'negative';
  return 'neutral';
}
