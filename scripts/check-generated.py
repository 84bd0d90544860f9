#!/usr/bin/env python3
"""Checks that what scripts write into the tree is current and well formed:

- the family headers spell out their member files as scripts/gen-families.py
  writes them (a search for any pasted operation name finds its declaration);
- every library's selectors.list (the selector spellings the build reads) is
  sorted, without repeated lines, one spelling or alias line per line;
- the decimal reader's table of powers of five is what
  scripts/gen-powers-of-five.py writes.

Exit status 1 with one line per fault. CI runs it beside check-layers.py.
"""

import os
import re
import subprocess
import sys

ROOT = os.path.realpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
SPELLING = re.compile(r"^[A-Za-z_]\w*(?::(?:\w*:)*)?$")
ALIAS = re.compile(r'^\w+ [A-Za-z_]\w*(?::(?:\w+:)*)? = [A-Za-z_]\w*(?::(?:\w+:)*)?$')


def check_lists():
    faults = []
    for top, dirs, files in os.walk(ROOT):
        dirs[:] = sorted(d for d in dirs if not d.startswith(('.', 'build')) and d != 'tests')
        if 'selectors.list' not in files:
            continue
        path = os.path.join(top, 'selectors.list')
        rel = os.path.relpath(path, ROOT)
        entries = []
        for number, line in enumerate(open(path, encoding='utf-8').read().splitlines(), 1):
            text = line.strip()
            if not text or text.startswith('#'):
                continue
            if text != line or not (SPELLING.match(text) or ALIAS.match(text)):
                faults.append(f'{rel}:{number}: "{line}" is neither a selector spelling nor an alias line')
            entries.append((text, number))
        for (a, _), (b, number) in zip(entries, entries[1:]):
            if b < a:
                faults.append(f'{rel}:{number}: "{b}" is out of order (the list is kept sorted)')
            elif b == a:
                faults.append(f'{rel}:{number}: "{b}" is listed twice')
    return faults


def main():
    faults = check_lists()
    for script in ('gen-families.py', 'gen-powers-of-five.py'):
        run = subprocess.run([sys.executable, os.path.join(ROOT, 'scripts', script), '--check'],
                             capture_output=True, text=True)
        if run.returncode != 0:
            faults += [line for line in run.stderr.splitlines() if line]
    for f in faults:
        print(f, file=sys.stderr)
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
