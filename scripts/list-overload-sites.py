#!/usr/bin/env python3
"""Lists where the need-to-overload report is still sent from library code:
each class whose operation sends it (the operation a class taking the
interface on, or a subclass, provides) and the operations, one Markdown
table row per file.

    python3 scripts/list-overload-sites.py            # the table
    python3 scripts/list-overload-sites.py --count    # the number of sites

docs/architecture.md carries the table; run this after adding or removing
a base operation that reports and paste the rows there. Tests, fuzz targets
and benches are left out, and so are the report helpers themselves (a call
inside a free function or an operation that only forwards the report).
"""

import collections
import os
import re
import subprocess
import sys

ROOT = os.path.realpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
REPORT = re.compile(r'need_to_overload|KOF_subclass_responsibility')
# A function definition starts in column 0; `Class::operation(` names a member.
DEFINITION = re.compile(r'^(?![ \t/#}])(?!namespace)(?!extern)[^;=]*?\b(?:(\w+)::)?(~?\w+)\s*\([^;]*$')


def sites():
    files = subprocess.run(['git', 'ls-files', '*.cpp'], cwd=ROOT, capture_output=True, text=True,
                           check=True).stdout.split()
    table = collections.OrderedDict()
    for path in files:
        if '/tests/' in path or path.startswith(('fuzz/', 'bench/')):
            continue
        with open(os.path.join(ROOT, path), encoding='utf-8', errors='replace') as f:
            lines = f.read().split('\n')
        current = None
        for line in lines:
            found = DEFINITION.match(line)
            if found:
                current = (found.group(1), found.group(2))
            # Calls inside the report functions themselves are not sites.
            if (REPORT.search(line) and line.startswith((' ', '\t')) and current and current[0] and
                    not REPORT.search(current[1])):
                table.setdefault(path, collections.OrderedDict()).setdefault(current[0], []).append(current[1])
    return table


def main():
    table = sites()
    if '--count' in sys.argv[1:]:
        print(sum(len(ops) for classes in table.values() for ops in classes.values()))
        return 0
    print('| File | Sites | Class: operations |')
    print('|---|---|---|')
    for path, classes in table.items():
        count = sum(len(ops) for ops in classes.values())
        text = '; '.join('`%s`: %s' % (name, ', '.join('`%s`' % op for op in dict.fromkeys(ops)))
                         for name, ops in classes.items())
        print('| `%s` | %d | %s |' % (path, count, text))
    return 0


if __name__ == '__main__':
    sys.exit(main())
