#!/usr/bin/env python3
"""Codes of the public LIRC remotes database in its XML form (lirc2xml output:
each <code> holds the Pronto Hex of one frame in <ccf> and what DecodeIR made
of it in one or more <decoding> elements), as tab-separated lines:

    source <TAB> truth <TAB> pronto

source is "file.xml#code name"; truth lists DecodeIR's decodes, "|" between
them, each "protocol;device;subdevice;function;misc" (-1: not given).

Decodes that are DecodeIR's guesses or generic byte dumps rather than
protocols ("Gap-...", "AK-...", anything with "?", "Async...", "AirAsync...",
"AirB...", "IODATA...", "S:...") and decodes with an error are left out; a code left with no
decode is counted as "no truth" on standard error and not written.

Files are read as text with a regular expression, not as XML: some files hold
names with a bare "<" or "&" that an XML parser refuses.
"""
import argparse
import pathlib
import random
import re
import sys

CODE = re.compile(r'<code name="(.*?)" codeno="[^"]*">(.*?)</code>', re.S)
DECODING = re.compile(r'<decoding ([^>]*)/>')
ATTRIBUTE = re.compile(r'(\w+)="([^"]*)"')
CCF = re.compile(r'<ccf>([^<]*)</ccf>')


def Clean(text):
    return re.sub(r'[\t|;\n]', ' ', text).strip()


def IsGuess(protocol):
    generic = ('Gap-', 'AK-', 'Async', 'AirAsync', 'AirB', 'IODATA', 'S:')
    return not protocol or protocol.startswith(generic) or '?' in protocol


def Codes(root):
    """Yields (source, truth, pronto) and counts what had no truth."""
    stats = {'codes': 0, 'no truth': 0, 'no pronto': 0}
    for path in sorted(root.rglob('*.xml')):
        text = path.read_text(encoding='latin-1')
        for name, body in CODE.findall(text):
            stats['codes'] += 1
            ccf = CCF.search(body)
            if not ccf or not ccf.group(1).split():
                stats['no pronto'] += 1
                continue
            truths = []
            for attributes in DECODING.findall(body):
                a = dict(ATTRIBUTE.findall(attributes))
                protocol = a.get('protocol', '')
                if IsGuess(protocol) or a.get('error'):
                    continue
                truths.append(';'.join([Clean(protocol), a.get('device', '-1'), a.get('subdevice', '-1'),
                                        a.get('obc', '-1'), Clean(a.get('misc', ''))]))
            if not truths:
                stats['no truth'] += 1
                continue
            source = Clean(f'{path.relative_to(root)}#{name}')
            yield source, '|'.join(truths), ' '.join(ccf.group(1).split())
    print(' '.join(f'{k}={v}' for k, v in stats.items()), file=sys.stderr)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('root', type=pathlib.Path, help='the database tree (the directories of .xml files)')
    parser.add_argument('--sample', type=int, default=0, help='a random sample of this many codes (0: all)')
    parser.add_argument('--seed', type=int, default=18, help='seed of the sample')
    args = parser.parse_args()
    codes = list(Codes(args.root))
    if args.sample:
        codes = random.Random(args.seed).sample(codes, min(args.sample, len(codes)))
    for row in codes:
        print('\t'.join(row))


if __name__ == '__main__':
    main()
