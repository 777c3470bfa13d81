// The link a host shows to join its game, and reading it back from what a player pastes or types.

/** The link to a hosted game: its page at the address and port, with the join code. */
export function join_link(address, port, code) {
  return `http://${address}:${port}/?join=${code}`;
}

/**
 * What the player gave "Join game": a copied link, or an address (host:port) and a code. Gives
 * { host, code } (host as address:port), or { problem } saying what is missing.
 */
export function read_join_target(address_or_link, code_text = '') {
  const given = address_or_link.trim();
  if (given.includes('://') || given.includes('?join=')) {
    try {
      const url = new URL(given.includes('://') ? given : `http://${given}`);
      const code = url.searchParams.get('join') ?? code_text.trim();
      if (!url.port) return { problem: 'the link has no port' };
      if (!code) return { problem: 'the link has no join code' };
      return { host: url.host, code: code.toUpperCase() };
    } catch {
      return { problem: 'this is not a link to a game' };
    }
  }
  if (!/^[^\s/:]+:\d{1,5}$/.test(given)) return { problem: 'give the address as address:port, e.g. 192.168.1.20:8080' };
  const code = code_text.trim().toUpperCase();
  if (!/^[A-Z0-9]{6}$/.test(code)) return { problem: 'the join code has six letters and digits' };
  return { host: given, code };
}

/** The join code in this page's address (a link the host gave), or null. */
export function join_code_in_address(search = globalThis.location?.search ?? '') {
  return new URLSearchParams(search).get('join');
}

/** Whether this page was opened by the host's own program (its address carries the program's token). */
export function is_hosts_page(search = globalThis.location?.search ?? '') {
  return new URLSearchParams(search).has('token');
}
