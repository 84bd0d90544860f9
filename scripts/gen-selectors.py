#!/usr/bin/env python3
"""Writes the generated selector tables of one library.

Every public operation member of every class a library declares (a class
with ZQ_DECLARE_CLASS in one of the library's headers) gets an entry in its
class's generated table: instance operations in the instance list, static
members in the class list. The runtime merges these with the hand-written
tables (a hand-written entry of the same selector wins).

An operation member is one whose name follows the naming rule: a prefix of
capitals and an underscore (KOF_init, KOT_decoded_instance_with), or an
accessor (get_KOF_length, set_KOF_path). Its selector puts the colons back:
one per argument, the last at the end. Where an argument's colon goes inside
the name is learnt from the hand-written entries of the project (ZQ_METHOD
lines); otherwise the places are weighed by the words around them (words
that usually begin or end a part of a selector).

The headers are read through the compiler's preprocessor, so member files
included inside class bodies and name-pasting macros are seen as the
compiler sees them.

  gen-selectors.py --library Quorvel_KOF --root <top of tree>
      --compiler c++ --output <file.cpp> [--depfile <file.d>]
      --learn <folder>... --headers <header>...

Members that cannot be entered (two members of one class with one selector)
are listed in the generated file (zq_unsendable_<library>) and printed;
the library's selector-table test fails while the list is not empty.
"""

import argparse
import itertools
import os
import re
import subprocess
import sys

NAME_RULE = re.compile(r'^(?:get_|set_)?[A-Z][A-Z0-9]*_[A-Za-z0-9_]*$')
SPECIFIERS = {'static', 'virtual', 'inline', 'constexpr', 'explicit', 'consteval', '[[nodiscard]]'}
# How often a word begins / ends a part of a selector in the system's names:
# the weights of the places an inner colon can go.
PART_STARTS = {'for': 112, 'with': 104, 'count': 91, 'to': 67, 'at': 53, 'range': 38, 'capacity': 36, 'comparison': 33, 'action': 33, 'status': 30, 'in': 26, 'document': 25, 'into': 25, 'from': 24, 'format': 20, 'owner': 19, 'length': 18, 'mode': 18, 'kind': 17, 'default': 15, 'context': 15, 'name': 14, 'type': 13, 'of': 13, 'named': 13, 'size': 12, 'selector': 12, 'target': 12, 'insert': 12, 'function': 11, 'object': 11, 'key': 10, 'sender': 10, 'start': 10, 'index': 9, 'unit': 9, 'text': 9, 'graphic': 8, 'window': 8, 'using': 8}
PART_ENDS = {'elements': 57, 'to': 54, 'index': 49, 'key': 45, 'from': 45, 'object': 40, 'range': 40, 'type': 35, 'array': 34, 'document': 26, 'text': 25, 'element': 23, 'named': 20, 'string': 19, 'name': 18, 'target': 18, 'action': 18, 'of': 17, 'point': 17, 'for': 15, 'image': 14, 'count': 14, 'widestring': 14, 'view': 13, 'end': 13, 'mode': 12, 'title': 12, 'unit': 12, 'at': 12, 'insert': 12, 'comparison': 12, 'class': 12, 'owner': 12, 'size': 11, 'nearest': 11, 'find': 11, 'message': 10, 'kind': 10, 'path': 10, 'into': 10}


def underscore_form(selector):
    body = selector[:-1] if selector.endswith(':') else selector
    return body.replace(':', '_')


# ---- Learning colon places from the hand-written tables --------------------

METHOD_LINE = re.compile(r'ZQ_METHOD\(\s*"([^"]+)"')
FAMILY_LINE = re.compile(r'ZQ_METHOD\(\s*KOF_SEL\(\s*"([^"]+)"\s*\)')


CLASS_LINE = re.compile(r'^(?:class|struct)\s+(\w+)\b[^;{]*\{', re.M)


def learn(folders):
    """Colon places of hand-written entries, and the header of each class."""
    exact, suffixes, homes = {}, {}, {}
    for folder in folders:
        for top, dirs, files in os.walk(folder):
            dirs[:] = [d for d in dirs if d not in ('tests', '.git')]
            for f in files:
                if not f.endswith(('.cpp', '.inc', '.h')):
                    continue
                try:
                    text = open(os.path.join(top, f), encoding='utf-8', errors='replace').read()
                except OSError:
                    continue
                for sel in METHOD_LINE.findall(text):
                    if sel.count(':') > 1:
                        exact[(underscore_form(sel), sel.count(':'))] = sel
                for tail in FAMILY_LINE.findall(text):
                    if tail.count(':') > 1:
                        suffixes[(underscore_form(tail), tail.count(':'))] = tail
                if f.endswith('.h') and os.sep + 'internal' not in top:
                    for name in CLASS_LINE.findall(text):
                        homes.setdefault(name, os.path.join(top, f))
    return exact, suffixes, homes


def selector_for(name, argc, exact, suffixes):
    if argc == 0:
        return name
    learnt = exact.get((name, argc))
    if learnt:
        return learnt
    for (tail, n), sel_tail in suffixes.items():
        if n == argc and name.endswith(tail) and len(name) > len(tail):
            return name[:-len(tail)] + sel_tail
    if argc == 1:
        return name + ':'
    # The places with the most weight (a word that begins the part after it,
    # a word that ends the part before it); of equal weights the rightmost.
    # The first part keeps the prefix and the first word.
    words = name.split('_')
    start = 3 if name.startswith(('get_', 'set_')) else 2
    if len(words) > start and words[start - 1] == 'init':
        start += 1  # KOF_init_with_date:time:
    places = range(start, len(words))
    if len(places) < argc - 1:
        return None
    best = max(itertools.combinations(places, argc - 1),
               key=lambda cuts: (sum(PART_STARTS.get(words[p], 0) + PART_ENDS.get(words[p - 1], 0)
                                     for p in cuts), cuts))
    cuts = set(best)
    out = words[0]
    for i in range(1, len(words)):
        out += (':' if i in cuts else '_') + words[i]
    return out + ':'


# ---- Reading the preprocessed headers ----------------------------------------

TOKEN = re.compile(r'''
    (?P<ws>\s+)
  | (?P<id>[A-Za-z_]\w*)
  | (?P<num>\.?\d[\w.']*)
  | (?P<str>"(?:\\.|[^"\\])*"|'(?:\\.|[^'\\])*')
  | (?P<attr>\[\[[^\]]*\]\])
  | (?P<op>::|->|&&|\.\.\.|[^\s\w])
''', re.X)


def tokenize(preprocessed):
    """Tokens as (text, file) pairs; line markers give the file."""
    tokens = []
    current = ''
    for line in preprocessed.splitlines():
        if line.startswith('#'):
            m = re.match(r'#\s*\d+\s+"([^"]*)"', line)
            if m:
                current = m.group(1)
            continue
        for m in TOKEN.finditer(line):
            kind = m.lastgroup
            if kind == 'ws':
                continue
            tokens.append((m.group(), current))
    return tokens


def matching(tokens, i, open_, close):
    depth = 0
    for j in range(i, len(tokens)):
        t = tokens[j][0]
        if t == open_:
            depth += 1
        elif t == close:
            depth -= 1
            if depth == 0:
                return j
    return len(tokens) - 1


def split_top(tokens, sep=','):
    parts, cur, depth = [], [], 0
    for t in tokens:
        if t in '(<[{':
            depth += 1
        elif t in ')>]}':
            depth -= 1
        if t == sep and depth == 0:
            parts.append(cur)
            cur = []
        else:
            cur.append(t)
    if cur:
        parts.append(cur)
    return parts


class Member:
    def __init__(self, name, static, ret, params, const, line):
        self.name, self.static, self.ret, self.params, self.const = name, static, ret, params, const
        self.line = line

    @property
    def argc(self):
        return len(self.params)


def parse_declaration(decl):
    """A public member function declaration: Member or None."""
    texts = [t for t, _ in decl]
    if not texts or texts[0] in ('typedef', 'using', 'friend', 'template', 'enum', 'class',
                                 'struct', 'union', 'static_assert'):
        return None
    if 'operator' in texts or 'delete' in texts:
        return None
    for k in range(len(texts) - 1):
        if texts[k + 1] == '(' and NAME_RULE.match(texts[k]) and (k == 0 or texts[k - 1] not in ('::', '~', '.', '->')):
            head = texts[:k]
            # A call inside an initialiser or a parenthesised name is no declaration.
            if '=' in head or '(' in head:
                return None
            close = matching(decl, k + 1, '(', ')')
            inner = texts[k + 2:close]
            params = []
            if inner and inner != ['void']:
                for p in split_top(inner):
                    cut = split_top(p, '=')[0]
                    if cut == ['...']:
                        return None
                    params.append(cut)
            tail = texts[close + 1:]
            static = 'static' in head
            ret = [t for t in head if t not in SPECIFIERS and not t.startswith('[[')]
            if not ret:
                return None
            return Member(texts[k], static, ret, params, 'const' in tail, texts)
    return None


def parse_class_body(tokens, start, end, is_struct):
    """Public member functions of the class body tokens[start:end]."""
    members = []
    public = is_struct
    decl = []
    i = start
    while i < end:
        t = tokens[i][0]
        if t in ('public', 'protected', 'private') and i + 1 < end and tokens[i + 1][0] == ':':
            public = t == 'public'
            decl = []
            i += 2
            continue
        if t == ';':
            if public:
                m = parse_declaration(decl)
                if m:
                    members.append(m)
            decl = []
            i += 1
            continue
        if t == '{':
            close = matching(tokens, i, '{', '}')
            texts = [x for x, _ in decl]
            if '(' in texts and texts[0] not in ('enum', 'class', 'struct', 'union'):
                # A function with its body.
                if public:
                    m = parse_declaration(decl)
                    if m:
                        members.append(m)
                decl = []
                i = close + 1
                if i < end and tokens[i][0] == ';':
                    i += 1
                continue
            decl.extend(tokens[i:close + 1])
            i = close + 1
            continue
        decl.append(tokens[i])
        i += 1
    return members


def find_classes(tokens, headers, tops):
    """(name, members) of each class with a record declared in `headers`, or
    in a member file (.inc) of the library's folders `tops`."""
    classes = []
    i = 0
    n = len(tokens)
    while i < n:
        t, f = tokens[i]
        if t in ('class', 'struct') and i + 1 < n and re.match(r'[A-Za-z_]\w*$', tokens[i + 1][0]):
            if i > 0 and tokens[i - 1][0] in ('enum', 'friend', '<', ','):
                i += 1
                continue
            name = tokens[i + 1][0]
            j = i + 2
            while j < n and tokens[j][0] not in ('{', ';', '(', ')', '='):
                j += 1
            if j < n and tokens[j][0] == '{':
                close = matching(tokens, j, '{', '}')
                place = os.path.realpath(f)
                if place in headers or (place.endswith('.inc') and
                                        any(place.startswith(top) for top in tops)):
                    body = [x for x, _ in tokens[j + 1:close]]
                    has_record = any(body[k] == 'KOF_class_record' and body[k - 1] == '*' and 'static' in body[max(0, k - 4):k]
                                     for k in range(1, len(body)))
                    if has_record:
                        members = parse_class_body(tokens, j + 1, close, t == 'struct')
                        classes.append((name, members))
                # Nested classes are looked at too.
                i = j + 1
                continue
        i += 1
    return classes


def member_pointer(cls, m, overloaded):
    if not overloaded:
        return f'&{cls}::{m.name}'
    params = ', '.join(' '.join(p) for p in m.params)
    ret = ' '.join(m.ret)
    if m.static:
        return f'static_cast<{ret} (*)({params})>(&{cls}::{m.name})'
    const = ' const' if m.const else ''
    return f'static_cast<{ret} ({cls}::*)({params}){const}>(&{cls}::{m.name})'


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--library', required=True)
    ap.add_argument('--root', required=True)
    ap.add_argument('--compiler', default='c++')
    ap.add_argument('--output', required=True)
    ap.add_argument('--depfile')
    ap.add_argument('--learn', nargs='*', default=[])
    ap.add_argument('--headers', nargs='*', default=[])
    a = ap.parse_args()

    root = os.path.realpath(a.root)
    headers = sorted({os.path.realpath(h) for h in a.headers if os.path.exists(h)})
    missing = [h for h in a.headers if not os.path.exists(h)]
    for h in missing:
        print(f'gen-selectors: {a.library}: header not found, skipped: {h}', file=sys.stderr)
    rel = [os.path.relpath(h, root) for h in headers]
    unit = ''.join(f'#include "{r}"\n' for r in rel)
    command = [a.compiler, '-E', '-std=c++20', '-x', 'c++', '-I', root, '-']
    if a.depfile:
        command[1:1] = ['-MD', '-MF', a.depfile, '-MT', a.output]
    run = subprocess.run(command, input=unit, capture_output=True, text=True)
    if run.returncode != 0:
        sys.stderr.write(run.stderr)
        print(f'gen-selectors: {a.library}: the headers do not preprocess (see above)', file=sys.stderr)
        return 1
    if a.depfile and os.path.exists(a.depfile):
        # The preprocessor names its input "-"; the generator's own script counts too.
        text = open(a.depfile).read().replace(' - ', ' ').replace(' -\n', '\n')
        open(a.depfile, 'w').write(text)

    exact, suffixes, homes = learn([os.path.join(root, d) for d in a.learn])
    tokens = tokenize(run.stdout)
    tops = {os.path.join(root, os.path.relpath(h, root).split(os.sep)[0]) + os.sep for h in headers}
    classes = find_classes(tokens, set(headers), tops)

    unsendable = []
    out = [f'// Generated by scripts/gen-selectors.py from the headers of {a.library}: every',
           '// public operation member of each class, sendable by name. Do not edit.']
    out += [f'#include "{r}"' for r in rel]
    # Classes the operations take or answer, complete, so that their type
    # letters can be told (object or other pointer).
    used = set()
    for _, members in classes:
        for m in members:
            used.update(m.ret)
            for p in m.params:
                used.update(p)
    extra = sorted({os.path.relpath(homes[u], root) for u in used if u in homes} - set(rel))
    out += [f'#include "{r}"' for r in extra]
    out += ['#include "foundation/core/zq_method.h"', '#include "foundation/core/zq_selector_check.h"', '']
    seen_classes = set()
    definitions = []
    for cls, members in classes:
        if cls in seen_classes:
            continue
        seen_classes.add(cls)
        by_name = {}
        for m in members:
            by_name.setdefault(m.name, []).append(m)
        sides = {False: [], True: []}
        taken = {}
        for m in members:
            sel = selector_for(m.name, m.argc, exact, suffixes)
            if sel is None:
                unsendable.append(f'{cls}::{m.name} ({m.argc} arguments): no selector can be formed from the name')
                continue
            key = (m.static, sel)
            if key in taken:
                if taken[key] != m.argc or len(by_name[m.name]) > 1:
                    unsendable.append(f'{cls}::{m.name}: two members answer the selector "{sel}"')
                continue
            taken[key] = m.argc
            pointer = member_pointer(cls, m, len(by_name[m.name]) > 1)
            sides[m.static].append(f'    ZQ_METHOD("{sel}", {pointer}),')
        lists = []
        for static, label in ((False, 'instance'), (True, 'class')):
            if sides[static]:
                out.append(f'static const ZQ_Method_Entry k_{cls}_{label}[] = {{')
                out += sides[static]
                out.append('};')
                lists.append(f'ZQ_Method_List(k_{cls}_{label})')
            else:
                lists.append('ZQ_Method_List()')
        definitions.append(f'extern "C" const ZQ_Generated_Methods zq_generated_methods_{cls} = '
                           f'{{{lists[0]}, {lists[1]}}};')
    out.append('')
    out += definitions
    out.append('')
    out.append(f'// What could not be entered; the selector-table test fails while this lists anything.')
    out.append(f'extern "C" const char *const zq_unsendable_{a.library}[] = {{')
    for u in unsendable:
        out.append('    "' + u.replace('\\', '\\\\').replace('"', '\\"') + '",')
        print(f'gen-selectors: {a.library}: not sendable: {u}', file=sys.stderr)
    out.append('    nullptr};')
    out.append('')
    out.append(f'// The check over this library\'s classes (anchored at an address inside it).')
    out.append(f'extern "C" uint32_t zq_check_selector_tables_{a.library}(void (*note)(const char *, void *), void *context) {{')
    out.append(f'  static const char anchor = 0;')
    out.append(f'  return ZQ_check_selector_tables(&anchor, zq_unsendable_{a.library}, note, context);')
    out.append('}')
    text = '\n'.join(out) + '\n'
    try:
        old = open(a.output).read()
    except OSError:
        old = None
    if old != text:
        with open(a.output, 'w') as f:
            f.write(text)
    return 0


if __name__ == '__main__':
    sys.exit(main())
