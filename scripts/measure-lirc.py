#!/usr/bin/env python3
"""Measures the LIRC reader against LIRC's own irsimsend on real lircd.conf files.

    scripts/measure-lirc.py REMOTES_DIR [--probe build/bin/lirc_probe] [--jobs 4]
                            [--every N] [--misses FILE]
    scripts/measure-lirc.py --reference FILE [--held]

A file counts when irsimsend can send it (it reads the file and sends at
least one key). For each key, the reference is what `irsimsend -k KEY` sends
for one press from the key's remote alone, with the remote's toggle bit
settings left out: irsimsend flips the toggle bit on the first press, the
reader keeps the bit as the file writes it. A code matches when it has as
many marks and spaces as irsimsend sends and each (the gap after the frame
included) is within max(60 us, 10 %). With --held the frames repeated while
the button is held are compared too: what `irsimsend -c 4` sends after the
first frame.

Prints: files LIRC can send, how many of them the reader takes without a
refused code, codes compared and how many match.
"""
import argparse
import multiprocessing
import os
import subprocess
import sys
import tempfile

TOGGLE_KEYS = {"toggle_bit", "repeat_bit", "toggle_bit_mask"}


def lirc_words(line):
    return line.replace("\t", " ").split()


def remote_blocks(lines):
    """(first, last) line indexes of each remote, as lircd finds them."""
    blocks, start = [], None
    for i, line in enumerate(lines):
        if line.startswith("#"):
            continue
        w = [x.lower() for x in lirc_words(line)[:2]]
        if len(w) == 2 and w[0] == "begin" and w[1] == "remote":
            start = i
        elif len(w) == 2 and w[0] == "end" and w[1] == "remote" and start is not None:
            blocks.append((start, i))
            start = None
    return blocks


def keys_of(lines, first, last):
    """(line number, name) of every key of a remote block, in order."""
    keys, section = [], None
    for i in range(first, last + 1):
        line = lines[i]
        if line.startswith("#"):
            continue
        w = lirc_words(line)
        if not w:
            continue
        head = [x.lower() for x in w[:2]]
        if head[0] == "begin" and len(head) > 1 and head[1] in ("codes", "raw_codes"):
            section = head[1]
            continue
        if head[0] == "end":
            section = None
            continue
        if section == "codes" and len(w) > 1:
            keys.append((i + 1, w[0]))
        elif section == "raw_codes" and head[0] == "name" and len(w) > 1:
            keys.append((i + 1, w[1]))
    return keys


def parse_int(text):
    try:
        return int(text, 0)
    except ValueError:
        try:
            return int(text, 8) if text.startswith("0") else None
        except ValueError:
            return None


def without_toggle(lines, first, last):
    """The remote block with its toggle bit settings left out; an RC6
    remote keeps the long bit its toggle_bit marks as rc6_mask."""
    block = lines[first:last + 1]
    values = {}
    for line in block:
        w = lirc_words(line)
        if len(w) > 1 and not line.startswith("#"):
            values.setdefault(w[0].lower(), w[1])
    out = [line for line in block
           if line.startswith("#") or not lirc_words(line) or lirc_words(line)[0].lower() not in TOGGLE_KEYS]
    toggle = parse_int(values.get("toggle_bit", values.get("repeat_bit", "0")) or "0") or 0
    flags = [f.upper() for f in values.get("flags", "").split("|")]
    if "RC6" in flags and "rc6_mask" not in values and toggle > 0:
        bits = sum(parse_int(values.get(k, "0")) or 0 for k in ("bits", "pre_data_bits", "post_data_bits"))
        if toggle <= bits:
            out.insert(1, "  rc6_mask 0x%X" % (1 << (bits - toggle)))
    return out


def irsimsend(args, cwd):
    env = dict(os.environ, XDG_CACHE_HOME=cwd)
    out = os.path.join(cwd, "simsend.out")
    if os.path.exists(out):
        os.unlink(out)
    try:
        r = subprocess.run(["irsimsend"] + args, cwd=cwd, env=env, capture_output=True, timeout=20)
    except subprocess.TimeoutExpired:
        return None
    if r.returncode != 0 or not os.path.exists(out):
        return None
    durations = []
    with open(out) as f:
        for line in f:
            w = line.split()
            if len(w) != 2 or w[0] not in ("pulse", "space"):
                return None  # a remote without timings sends its code value, not pulses
            durations.append(int(w[1]))
    return durations


def near(a, b):
    return abs(a - b) <= max(60, 0.1 * b)


def reference(path, held_too):
    """Lines "LINE KEY DURATIONS..." of what irsimsend sends for one press of
    each key (the first of a name) of a file, the toggle bit as written; with
    `held_too`, for the key held for four frames."""
    with open(path, errors="replace") as f:
        lines = f.read().split("\n")
    with tempfile.TemporaryDirectory() as tmp:
        for first, last in remote_blocks(lines):
            copy = os.path.join(tmp, "remote.conf")
            with open(copy, "w") as f:
                f.write("\n".join(without_toggle(lines, first, last)) + "\n")
            seen = set()
            for number, name in keys_of(lines, first, last):
                if name in seen:
                    continue
                seen.add(name)
                sent = irsimsend((["-c", "4"] if held_too else []) + ["-k", name, copy], tmp)
                if sent:
                    print(number, name, " ".join(map(str, sent)))


def measure(job):
    path, probe, held_too = job
    with tempfile.TemporaryDirectory() as tmp:
        whole = irsimsend([os.path.abspath(path)], tmp)
        if not whole:
            return path, None
        ours = subprocess.run([probe, "frames", path], capture_output=True, text=True, errors="replace", timeout=60)
        codes, errors = {}, []
        # Names may hold any byte but a blank or a line end.
        for line in ours.stdout.split("\n"):
            if line.startswith("C "):
                head, once, held = line.split("\t")
                number = int(head.split(" ", 2)[1])
                durations = [int(x) for x in once.split()]
                repeated = [int(x) for x in held.split()]
                # Held, the repeated part comes round again and again.
                while held_too and repeated and len(durations) < 4 * len(repeated) + 4000:
                    durations += repeated
                codes.setdefault(number, durations)
            elif line.startswith("E "):
                errors.append(line)
        with open(path, errors="replace") as f:
            lines = f.read().split("\n")
        compared, matched, misses = 0, 0, []
        for first, last in remote_blocks(lines):
            copy = os.path.join(tmp, "remote.conf")
            with open(copy, "w") as f:
                f.write("\n".join(without_toggle(lines, first, last)) + "\n")
            seen = set()
            for number, name in keys_of(lines, first, last):
                if name in seen:
                    continue  # irsimsend -k sends the first key of a name
                seen.add(name)
                reference = irsimsend((["-c", "4"] if held_too else []) + ["-k", name, copy], tmp)
                if not reference:
                    continue
                compared += 1
                got = codes.get(number)
                if held_too and got is not None:
                    got = got[:len(reference)]
                if got is not None and len(got) == len(reference) and all(map(near, got, reference)):
                    matched += 1
                else:
                    misses.append("%s:%d %s\n  lirc %s\n  ours %s" % (path, number, name, reference,
                                                                      got if got is not None else "refused"))
        return path, (not errors and bool(codes), compared, matched, errors, misses)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("remotes", nargs="?")
    parser.add_argument("--reference", help="print what irsimsend sends for each key of this file")
    parser.add_argument("--probe", default="build/bin/lirc_probe")
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--every", type=int, default=1, help="take every Nth file (in name order)")
    parser.add_argument("--misses", help="write the refused files and the codes that differ here")
    parser.add_argument("--held", action="store_true",
                        help="compare three frames repeated while the button is held too (irsimsend -c 4)")
    args = parser.parse_args()
    if args.reference:
        reference(args.reference, args.held)
        return 0
    if not args.remotes:
        parser.error("give the folder of lircd.conf files")
    files = []
    for root, _, names in os.walk(args.remotes):
        files += [os.path.join(root, n) for n in names if n.endswith("lircd.conf")]
    files = sorted(files)[::args.every]
    probe = os.path.abspath(args.probe)
    with multiprocessing.Pool(args.jobs) as pool:
        results = pool.map(measure, [(f, probe, args.held) for f in files], chunksize=4)
    sendable = [r for _, r in results if r is not None]
    imported = sum(1 for r in sendable if r[0])
    compared = sum(r[1] for r in sendable)
    matched = sum(r[2] for r in sendable)
    print("files: %d, irsimsend sends %d" % (len(files), len(sendable)))
    print("imported without a refused code: %d of %d (%.1f %%)" % (imported, len(sendable),
                                                                   100.0 * imported / max(1, len(sendable))))
    print("codes irsimsend sends: %d, sent alike: %d (%.2f %%)" % (compared, matched,
                                                                  100.0 * matched / max(1, compared)))
    if args.misses:
        with open(args.misses, "w") as f:
            for path, r in results:
                if r is None:
                    continue
                for e in r[3]:
                    f.write("REFUSED %s: %s\n" % (path, e))
                for m in r[4]:
                    f.write("DIFFERS %s\n" % m)
    return 0


if __name__ == "__main__":
    sys.exit(main())
