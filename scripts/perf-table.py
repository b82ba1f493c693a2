#!/usr/bin/env python3
"""Prints the README's performance table: runs the benchmarks (build/bin/
qmx5_bench) and the measuring scripts and programs (scripts/bench-flash.sh,
scripts/bench-startup.sh, qmx5_window_load, qmx5ctl decode on a long
transcript), and sets each figure beside its reference where one exists,
all measured in this one run.

    scripts/perf-table.py [BUILD_DIR] [--quick]

--quick takes fewer rounds (a check that everything runs, not figures to
publish)."""
import json
import os
import platform
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
WIRE_LINES_PER_S = 550  # wave-data lines 115200 baud carries in a second


def run(args, env=None, check=True):
    done = subprocess.run(args, capture_output=True, text=True, env={**os.environ, **(env or {})})
    if check and done.returncode != 0:
        sys.exit(f"perf-table: {' '.join(args)} failed:\n{done.stdout}{done.stderr}")
    return done.stdout


def benchmarks(bin_dir, min_time):
    out = run([os.path.join(bin_dir, "qmx5_bench"), "--benchmark_format=json", f"--benchmark_min_time={min_time}"])
    results = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("error_occurred"):
            sys.exit(f"perf-table: {b['name']} failed: {b.get('error_message')}")
        if "real_time" not in b:
            continue  # a complexity fit (BigO, RMS), no time of its own
        scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[b["time_unit"]]
        results[b["name"]] = {"s": b["real_time"] * scale, **{k: v for k, v in b.items() if isinstance(v, float)}}
    return results


def machine():
    cpu = "unknown processor"
    with open("/proc/cpuinfo") as f:
        for line in f:
            if line.startswith("model name"):
                cpu = line.split(":", 1)[1].strip()
                break
    qt = run(["pkg-config", "--modversion", "Qt6Core"], check=False).strip() or "?"
    load = os.getloadavg()[0]
    return f"{cpu}, {os.cpu_count()} cores, {platform.system()} {platform.release()}, Qt {qt}; load average {load:.1f} at the start"


def flash(build, rounds):
    out = run([os.path.join(HERE, "scripts/bench-flash.sh"), build, str(rounds)], check=False)
    tool = re.search(r"qmx5ctl flash vs qmx5-sim\s+([\d.]+) s", out)
    base = re.search(r"minimal C echo exchange\s+([\d.]+) s", out)
    if not tool or not base:
        sys.exit("perf-table: bench-flash.sh printed no figures:\n" + out)
    return float(tool.group(1)), float(base.group(1))


def startup(build, rounds):
    out = run([os.path.join(HERE, "scripts/bench-startup.sh"), build, str(rounds)], check=False)
    rows = re.findall(r"^(.+): first window (\d+) ms against (\d+) ms .*processor (\d+) ms against (\d+) ms "
                      r".*peak memory ([\d.]+) MiB against ([\d.]+) MiB", out, re.M)
    if not rows:
        sys.exit("perf-table: bench-startup.sh printed no figures:\n" + out)
    return rows


def window_load(bin_dir, rounds):
    results = {}
    for shown in (False, True):
        args = [os.path.join(bin_dir, "qmx5_window_load"), os.path.join(bin_dir, "qmx5-sim"), str(rounds)]
        if shown:
            args.insert(2, "--wave-window")
        out = run(args, env={"QT_QPA_PLATFORM": "offscreen"})
        per = re.findall(r"^\s+512 pulses, never repeating.*?([\d.]+) us/line.*?longest event\s+([\d.]+) ms", out, re.M)
        worst = re.search(r"worst: ([\d.]+)% of a core, longest event ([\d.]+) ms", out)
        never_share = max(float(s) for s in re.findall(r"^\s+512 pulses.*?([\d.]+)% of a core", out, re.M))
        results[shown] = (never_share, max(float(u) for u, _ in per), float(worst.group(1)), float(worst.group(2)))
    return results


def peak_kib_and_seconds(args):
    # /usr/bin/time writes its figures to standard error.
    done = subprocess.run(["/usr/bin/time", "-f", "%M %e", *args], capture_output=True, text=True)
    kib, seconds = done.stderr.strip().splitlines()[-1].split()
    return int(kib), float(seconds)


def decode(bin_dir):
    sources = sorted(os.path.join(root, name) for root, _, names in os.walk(os.path.join(HERE, "data/transcripts"))
                     for name in names if name.endswith(".txt"))
    one = "".join(open(p, encoding="latin-1").read() for p in sources)
    with tempfile.TemporaryDirectory() as work:
        small = os.path.join(work, "once.txt")
        big = os.path.join(work, "many.txt")
        with open(small, "w", encoding="latin-1") as f:
            f.write(one)
        copies = max(1, 14_000_000 // len(one))
        with open(big, "w", encoding="latin-1") as f:
            for _ in range(copies):
                f.write(one)
        ctl = os.path.join(bin_dir, "qmx5ctl")
        small_kib, _ = peak_kib_and_seconds([ctl, "decode", "--protocol", small])
        big_kib, big_s = peak_kib_and_seconds([ctl, "decode", "--protocol", big])
        return os.path.getsize(big), big_kib, big_s, os.path.getsize(small), small_kib


def main():
    quick = "--quick" in sys.argv
    args = [a for a in sys.argv[1:] if a != "--quick"]
    build = os.path.abspath(args[0] if args else os.path.join(HERE, "build"))
    bin_dir = os.path.join(build, "bin")
    rounds = 3 if quick else 11

    build_type = re.search(r"CMAKE_BUILD_TYPE:STRING=(\S*)", run(["cmake", "-L", "-N", build], check=False))
    print(f"Measured on {machine()}; built as {build_type.group(1) if build_type else 'configured'}.")
    print()
    b = benchmarks(bin_dir, 0.05 if quick else 0.5)
    rows = []

    def us(name):
        return b[name]["s"] * 1e6

    def ms(name):
        return b[name]["s"] * 1e3

    lines_per_s = b["BM_ReceiveWaveLines"]["lines/s"]
    rows.append(("Receive path: wave-data lines cut, converted and dispatched", f"{lines_per_s / 1e6:.1f} million lines/s",
                 f"115200 baud carries {WIRE_LINES_PER_S} lines/s", f"{lines_per_s / WIRE_LINES_PER_S:,.0f}× the wire"))
    rows.append(("One whole learning in the core: 512 wave-data lines + summary, grouped, judged, stored, recognised",
                 f"{us('BM_LearnNecHeld'):.0f} µs", "", ""))
    rows.append(("Worst learning: 512 pulses that never repeat, judged on every line",
                 f"{us('BM_LearnNeverDecided') / 1000:.2f} ms per capture", "", ""))
    rows.append(("Its repeat search, carried from pulse to pulse, over the 512 lines",
                 f"{us('BM_RepeatSearchCarriedPerCapture'):.0f} µs",
                 f"searched from scratch on every line: {ms('BM_RepeatSearchFromScratchPerCapture'):.1f} ms",
                 f"{b['BM_RepeatSearchCarriedPerCapture']['s'] / b['BM_RepeatSearchFromScratchPerCapture']['s']:.3f}"))
    rows.append(("Recognition alone, 512-symbol capture matching no format (30 templates)",
                 f"{us('BM_PulseFormatsOfUnknownCapture'):.2f} µs; {us('BM_RecogniseUnknownCapture'):.1f} µs with the fallback text",
                 "", ""))
    rows.append(("Protocol analysis of a full 512-pulse slot",
                 f"{us('BM_ProtocolNoneFits'):.0f} µs when nothing fits; {us('BM_ProtocolRc6Hold'):.0f} µs for a held RC6 code",
                 "", ""))
    rows.append(("Zoom change redrawing two full lanes of 512 pulses (core geometry)",
                 f"{ms('BM_ZoomRedrawsTwoFullLanes'):.2f} ms", "", ""))
    rows.append(("Table file of 250 full entries, written (with fsync) and read", f"{ms('BM_TableFileWriteAndRead'):.1f} ms", "", ""))
    rows.append(("Import of a Pronto file of 250 NEC codes, each learned through the whole pipeline",
                 f"{ms('BM_ImportProntoFileOf250'):.1f} ms", "", ""))
    rows.append(("Import of 10,000 Pronto codes in files of 250", f"{ms('BM_ImportPronto10000InTablesOf250') / 1000:.2f} s", "", ""))
    rows.append(("Firmware update logic, 64 KiB image (no I/O)", f"{ms('BM_FlashUpdate64KiB'):.1f} ms", "", ""))

    size, big_kib, big_s, small_size, small_kib = decode(bin_dir)
    rows.append((f"`qmx5ctl decode --protocol` of a {size / 1e6:.1f} MB transcript", f"{big_s:.2f} s, peak {big_kib / 1024:.1f} MiB",
                 f"a {small_size / 1e3:.0f} kB transcript: peak {small_kib / 1024:.1f} MiB", f"{big_kib / small_kib:.2f}"))

    tool_s, base_s = flash(build, 3 if quick else 5)
    rows.append(("Firmware transfer, 64 KiB through a pseudo-terminal: `qmx5ctl flash` against `qmx5-sim --boot-loader`",
                 f"{tool_s:.3f} s ({65536 / tool_s:,.0f} B/s)",
                 f"the same exchange by a minimal C program: {base_s:.3f} s", f"{tool_s / base_s:.2f}"))

    for platform_name, tool_ms, ref_ms, tool_cpu, ref_cpu, tool_mib, ref_mib in startup(build, rounds):
        rows.append((f"Start-up to the first painted main window, {platform_name}", f"{tool_ms} ms",
                     f"a minimal Qt Widgets window with a menu and a table, Japanese texts, as large: {ref_ms} ms", f"{int(tool_ms) / int(ref_ms):.2f}"))
        rows.append((f"Processor time until then, {platform_name}", f"{tool_cpu} ms", f"the minimal window: {ref_cpu} ms",
                     f"{int(tool_cpu) / int(ref_cpu):.2f}"))
        rows.append((f"Peak memory at that moment, {platform_name}", f"{tool_mib} MiB", f"the minimal window: {ref_mib} MiB",
                     f"{float(tool_mib) / float(ref_mib):.2f}"))

    load = window_load(bin_dir, 1 if quick else 3)
    for shown, (share, per_line, worst_share, stall) in load.items():
        where = "wave data window shown" if shown else "wave data window hidden"
        rows.append((f"The window while 512 never-repeating pulses arrive at the board's pace, {where}",
                     f"{share:.1f}% of a core ({per_line:.0f} µs per line); longest event {stall:.1f} ms",
                     "", ""))

    print("| What | Figure | Reference | Ratio |")
    print("|---|---|---|---|")
    for row in rows:
        print("| " + " | ".join(row) + " |")


if __name__ == "__main__":
    main()
