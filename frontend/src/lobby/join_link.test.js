import { describe, expect, test } from 'vitest';
import { join_link, read_join_target } from './join_link.js';

describe('join targets', () => {
  test('a copied link gives its host and code', () => {
    const link = join_link('192.168.1.20', 41000, 'AB3CDE');
    expect(link).toBe('http://192.168.1.20:41000/?join=AB3CDE');
    expect(read_join_target(` ${link} `)).toEqual({ host: '192.168.1.20:41000', code: 'AB3CDE' });
  });

  test.each([
    ['192.168.1.20:41000', 'ab3cde', { host: '192.168.1.20:41000', code: 'AB3CDE' }],
    ['192.168.1.20', 'AB3CDE', { problem: 'give the address as address:port, e.g. 192.168.1.20:8080' }],
    ['192.168.1.20:41000', 'AB3', { problem: 'the join code has six letters and digits' }],
    ['http://192.168.1.20/?join=AB3CDE', '', { problem: 'the link has no port' }],
    ['http://192.168.1.20:41000/', '', { problem: 'the link has no join code' }],
  ])('%s with code %s', (address, code, expected) => {
    expect(read_join_target(address, code)).toEqual(expected);
  });
});
