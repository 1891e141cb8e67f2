#!/usr/bin/env python3
"""Prints every benchmark of the given result files beside its in-run baseline and its target, as
each benchmark states them with SEA_BENCH_TARGET (bench/Targets.h); exits 1 when one falls short.

    python3 bench/check_targets.py build/bench/*.json
"""

import json
import re
import sys

UNITS = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}
RATIO = re.compile(r"^<=\s*([0-9.]+)\s*x\s*(\S+)$")
TIME = re.compile(r"^<=\s*([0-9.]+)\s*(ns|us|ms|s)$")
PLUS = re.compile(r"^<=\s*(\S+)\s*\+\s*([0-9.]+)\s*(ns|us|ms|s)$")


def fmt(ns):
    for unit, scale in (("s", 1e9), ("ms", 1e6), ("us", 1e3)):
        if ns >= scale:
            return "%.3g %s" % (ns / scale, unit)
    return "%.3g ns" % ns


def main(files):
    rows, short = [], []
    for path in files:
        try:
            with open(path) as f:
                data = json.load(f)
        except (OSError, ValueError) as e:
            short.append("%s: no readable results (%s)" % (path, e))
            continue
        context = data.get("context", {})
        medians = {}
        for r in data.get("benchmarks", []):
            if r.get("aggregate_name", "median") == "median" and "real_time" in r:
                medians[r.get("run_name", r["name"])] = r["real_time"] * UNITS.get(r.get("time_unit", "ns"), 1.0)
        if not medians:
            continue  # filtered out of this run
        targets = {k[len("target "):]: v for k, v in context.items() if k.startswith("target ")}
        for name, rule in targets.items():
            if name not in medians:
                short.append("%s: %s has a target but was not measured" % (path, name))
        for name, got in medians.items():
            rule = targets.get(name)
            baseline, limit = "", None
            if rule:
                m = RATIO.match(rule) or PLUS.match(rule)
                if m:
                    base = m.group(2) if m.re is RATIO else m.group(1)
                    if base not in medians:
                        short.append("%s: the baseline %s of %s was not measured" % (path, base, name))
                        continue
                    baseline = "%s %s" % (base, fmt(medians[base]))
                    if m.re is RATIO:
                        limit = float(m.group(1)) * medians[base]
                    else:
                        limit = medians[base] + float(m.group(2)) * UNITS[m.group(3)]
                elif TIME.match(rule):
                    m = TIME.match(rule)
                    limit = float(m.group(1)) * UNITS[m.group(2)]
                else:
                    short.append("%s: %s has a target that cannot be read: %s" % (path, name, rule))
                    continue
            verdict = "" if limit is None else ("ok" if got <= limit else "SHORT (limit %s)" % fmt(limit))
            rows.append((name, fmt(got), baseline, rule or "", verdict))
            if limit is not None and got > limit:
                short.append("%s: %s %s, target %s (limit %s)" % (path, name, fmt(got), rule, fmt(limit)))
    widths = [max([len(h)] + [len(r[i]) for r in rows]) for i, h in enumerate(("benchmark", "median", "baseline", "target", ""))]
    line = lambda cells: "  ".join(c.ljust(w) for c, w in zip(cells, widths)).rstrip()
    print(line(("benchmark", "median", "baseline", "target", "")))
    for r in rows:
        print(line(r))
    if short:
        print("\nbench --check: %d short:" % len(short), file=sys.stderr)
        for s in short:
            print("  " + s, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
