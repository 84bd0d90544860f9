#!/usr/bin/env python3
"""Puts every selectors.list of the tree in the form the build checks:
the leading comment block kept, then each spelling or alias line once, sorted.
Run after merging lists by hand: scripts/sort-selector-lists.py"""
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

for top, dirs, files in os.walk(ROOT):
    dirs[:] = [d for d in dirs if not d.startswith(('.', 'build')) and d != 'tests']
    if 'selectors.list' not in files:
        continue
    path = os.path.join(top, 'selectors.list')
    lines = open(path, encoding='utf-8').read().splitlines()
    head = []
    for line in lines:
        if line.startswith('#'):
            head.append(line)
        else:
            break
    entries = sorted({line.strip() for line in lines if line.strip() and not line.startswith('#')})
    text = '\n'.join(head + entries) + '\n'
    if text != open(path, encoding='utf-8').read():
        open(path, 'w', encoding='utf-8').write(text)
        print('sorted', os.path.relpath(path, ROOT))
