#!/usr/bin/env python3
"""Parsed signals of the public Flipper IR database (Flipper "IR signals
file"s, *.ir) with the decode of what the Flipper sends for each, as lines of
the same form as lirc_db_codes.py writes:

    source <TAB> truth <TAB> flipper:PROTOCOL:ADDRESS BYTES:COMMAND BYTES

truth is "protocol;device;subdevice;function;note" in DecodeIR's terms
(-1: not given). It is what the Flipper's firmware (lib/infrared: its
encoders put address and command into the frame as below, every field least
significant bit first, Kaseikyo and RCA included) transmits, read in the
public IRP protocol list's fields:

  NEC        address a, command c: NEC1 D=a F=c (S implied)
  NECext     16-bit address and command sent as they are: D = low byte of a,
             S = high byte; F = low byte of c when the high byte is its
             complement (NEC1), else NEC1-f16 with F = the 16 bits (or, with
             S=135, Apple with F = bits 1..7 of c)
  NEC42      13-bit address: Aiwa D = low 8 bits, S = high 5 bits, F = c
  Samsung32  NECx1 D=a S=a F=c
  SIRC       Sony12 D=a F=c; SIRC15: Sony15; SIRC20: Sony20 D = low 5 bits of
             a, S = the 8 bits above
  RC5        RC5 D=a F=c; RC5X: RC5 F = c + 64 (its second start bit is 0)
  RC6        RC6 D=a F=c
  RCA        sent least significant bit first at the common 38 kHz carrier:
             RCA-38 D = a's 4 bits reversed, F = c's 8 bits reversed
  Pioneer    Pioneer D=a F=c
  Kaseikyo   26-bit address: vendor (bits 8..23) = M (low byte), N; genre1
             (bits 4..7), genre2 (bits 0..3), id (bits 24, 25); 10-bit command.
             Bytes sent: M, N, parity | genre1 << 4, genre2 | (c & 15) << 4,
             id << 6 | c >> 4, xor of the three before. Panasonic (M=2 N=32)
             and JVC-48 (M=3 N=1): D, S, F = bytes 3, 4, 5; Denon-K (M=84
             N=50): D = genre1, S = genre2, F = c | id << 10; other vendors:
             DecodeIR's "Kaseikyo-M.N" with D = genre1, S = byte 4, F = byte 5.

Cross-checked against the LIRC remotes database's DecodeIR decodes: the
Flipper database's RCA TV "Power" (address 0F, command 54) is LIRC's
RCA-38 D=15 F=42, and its Panasonic TV "Power" (address 80 02 20 00, command
D0 03) is LIRC's Panasonic D=128 S=0 F=61.
"""
import argparse
import pathlib
import random
import sys


def Reverse(value, bits):
    return int(format(value, f'0{bits}b')[::-1], 2)


def Kaseikyo(a, c):
    m, n = (a >> 8) & 0xFF, (a >> 16) & 0xFF
    genre1, genre2, ident = (a >> 4) & 0xF, a & 0xF, (a >> 24) & 3
    parity = m ^ n
    parity = (parity & 0xF) ^ (parity >> 4)
    byte3 = parity | genre1 << 4
    byte4 = (genre2 | (c & 0xF) << 4) & 0xFF
    byte5 = (ident << 6 | (c >> 4)) & 0xFF
    if (m, n) == (2, 32):
        return 'Panasonic', byte3, byte4, byte5
    if (m, n) == (3, 1):
        return 'JVC-48', byte3, byte4, byte5
    if (m, n) == (84, 50):
        return 'Denon-K', genre1, genre2, (c & 0x3FF) | ident << 10
    return f'Kaseikyo-{m}.{n}', genre1, byte4, byte5


def Truths(protocol, a, c):
    """[(name, D, S, F), ...]: the decodes of what the Flipper sends."""
    truth = Truth(protocol, a, c)
    if not truth:
        return []
    truths = [truth]
    # The public list's Apple is NEC1-f16 with S=135 and F split into a
    # parity bit, a 7-bit function and a pair ID: either name is right.
    if truth[0] == 'NEC1-f16' and truth[2] == 135:
        truths.append(('Apple', truth[1], -1, (c >> 1) & 0x7F))
    return truths


def Truth(protocol, a, c):
    """(name, D, S, F) of what the Flipper sends, or None."""
    if protocol == 'NEC':
        return 'NEC1', a & 0xFF, -1, c & 0xFF
    if protocol == 'NECext':
        d, s = a & 0xFF, (a >> 8) & 0xFF
        s = -1 if s == 255 - d else s
        if (c >> 8) & 0xFF == 255 - (c & 0xFF):
            return 'NEC1', d, s, c & 0xFF
        return 'NEC1-f16', d, s, c & 0xFFFF
    if protocol == 'NEC42':
        return 'Aiwa', a & 0xFF, (a >> 8) & 0x1F, c & 0xFF
    if protocol == 'Samsung32':
        return 'NECx1', a & 0xFF, a & 0xFF, c & 0xFF
    if protocol == 'SIRC':
        return 'Sony12', a & 0x1F, -1, c & 0x7F
    if protocol == 'SIRC15':
        return 'Sony15', a & 0xFF, -1, c & 0x7F
    if protocol == 'SIRC20':
        return 'Sony20', a & 0x1F, (a >> 5) & 0xFF, c & 0x7F
    if protocol == 'RC5':
        return 'RC5', a & 0x1F, -1, c & 0x3F
    if protocol == 'RC5X':
        return 'RC5', a & 0x1F, -1, (c & 0x3F) + 64
    if protocol == 'RC6':
        return 'RC6', a & 0xFF, -1, c & 0xFF
    if protocol == 'RCA':
        return 'RCA-38', Reverse(a & 0xF, 4), -1, Reverse(c & 0xFF, 8)
    if protocol == 'Pioneer':
        return 'Pioneer', a & 0xFF, -1, c & 0xFF
    if protocol == 'Kaseikyo':
        return Kaseikyo(a & 0x3FFFFFF, c & 0x3FF)
    return None


def Value(hexBytes):
    return sum(int(b, 16) << (8 * i) for i, b in enumerate(hexBytes.split()))


def Signals(path):
    block = {}
    for line in path.read_text(encoding='utf-8', errors='replace').splitlines() + ['#']:
        line = line.strip()
        if line.startswith('#'):
            if block.get('type') == 'parsed' and {'protocol', 'address', 'command'} <= block.keys():
                yield block
            block = {}
        elif ':' in line:
            key, value = line.split(':', 1)
            block[key.strip()] = value.strip()


def Codes(root):
    stats = {'parsed': 0, 'unknown protocol': 0, 'bad bytes': 0}
    for path in sorted(root.rglob('*.ir')):
        for signal in Signals(path):
            stats['parsed'] += 1
            try:
                a, c = Value(signal['address']), Value(signal['command'])
            except ValueError:
                stats['bad bytes'] += 1
                continue
            truths = Truths(signal['protocol'], a, c)
            if not truths:
                stats['unknown protocol'] += 1
                continue
            source = f'{path.relative_to(root)}#{signal.get("name", "")}'.replace('\t', ' ')
            yield (source, '|'.join(f'{n};{d};{s};{f};Flipper {signal["protocol"]}' for n, d, s, f in truths),
                   f'flipper:{signal["protocol"]}:{signal["address"]}:{signal["command"]}')
    print(' '.join(f'{k}={v}' for k, v in stats.items()), file=sys.stderr)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('root', type=pathlib.Path, help='the database tree (directories of .ir files)')
    parser.add_argument('--sample', type=int, default=0, help='a random sample of this many signals (0: all)')
    parser.add_argument('--seed', type=int, default=18, help='seed of the sample')
    parser.add_argument('--per-protocol', type=int, default=0,
                        help='instead: this many random signals of each Flipper protocol')
    args = parser.parse_args()
    codes = list(Codes(args.root))
    rng = random.Random(args.seed)
    if args.per_protocol:
        byProtocol = {}
        for code in codes:
            byProtocol.setdefault(code[2].split(':')[1], []).append(code)
        codes = [c for name in sorted(byProtocol)
                 for c in rng.sample(byProtocol[name], min(args.per_protocol, len(byProtocol[name])))]
    elif args.sample:
        codes = rng.sample(codes, min(args.sample, len(codes)))
    for row in codes:
        print('\t'.join(row))


if __name__ == '__main__':
    main()
