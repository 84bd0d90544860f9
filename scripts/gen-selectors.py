#!/usr/bin/env python3
"""Writes the generated selector tables of one library.

Every public operation member of every class a library declares (a class
with ZQ_DECLARE_CLASS in one of the library's headers) gets an entry in its
class's generated table: instance operations in the instance list, static
members in the class list. The runtime merges these with the few
hand-written entries (aliases and unusual thunks; one of the same selector
wins).

An operation member is one whose name follows the naming rule: a prefix of
capitals and an underscore (KOF_init, KOT_decoded_instance_with), or an
accessor (get_KOF_length, set_KOF_path). Its selector puts the colons back:
none without arguments, one at the end for one argument. For two or more,
where the inner colons go is read, never guessed, from the spelling lists:
the library's own `selectors.list` and the lists of the libraries whose
headers it includes (one selector per line, `#` comments). An operation
whose spelling no list holds stops the build with its declaration's file and
line; an entry of the library's own list that no declaration takes is a
warning. A line `<Class> <alias> = <selector>` of the library's own list
enters the class's operation <selector> once more under <alias> (a spelling
the system also sends, such as a property name beside its accessor).

The headers are read through the compiler's preprocessor, so member files
included inside class bodies and name-pasting macros are seen as the
compiler sees them.

  gen-selectors.py --library Quorvel_KOF --root <top of tree>
      --compiler c++ --output <file.cpp> [--depfile <file.d>]
      --list <library folder>/selectors.list --headers <header>...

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

NAME_RULE = re.compile(r'^(?:get_|set_|init_|set(?=[A-Z]))?[A-Z][A-Z0-9]*_[A-Za-z0-9_]*$')
SPECIFIERS = {'static', 'virtual', 'inline', 'constexpr', 'explicit', 'consteval', '[[nodiscard]]'}
LIST_NAME = 'selectors.list'
CLASS_LINE = re.compile(r'^(?:class|struct)\s+(\w+)\b[^;{]*\{', re.M)


def underscore_form(selector):
    body = selector[:-1] if selector.endswith(':') else selector
    # An argument without a word ("HK_clear_row_at_index::") adds no joint.
    return re.sub(r'_+$', '', body.replace(':', '_'))


# ---- The spelling lists ------------------------------------------------------

def read_spellings(path):
    """[(selector, line number)] of a spelling list; none when it is absent."""
    try:
        lines = open(path, encoding='utf-8').read().splitlines()
    except OSError:
        return []
    out = []
    for number, line in enumerate(lines, 1):
        text = line.strip()
        if text and not text.startswith('#'):
            out.append((text, number))
    return out


def list_folder(path, root, cache):
    """The nearest folder at or above `path`'s folder (below `root`) that
    holds a spelling list: the folder of the library the file belongs to."""
    folder = os.path.dirname(path)
    chain = []
    while folder.startswith(root + os.sep):
        if folder in cache:
            break
        chain.append(folder)
        if os.path.exists(os.path.join(folder, LIST_NAME)):
            cache[folder] = folder
            break
        folder = os.path.dirname(folder)
    found = cache.get(folder)
    for f in chain:
        cache[f] = found
    return found


def spelling_table(lists, errors):
    """(underscore name, argument count) -> selector over every list, and
    each list's entries for the unmatched check."""
    table, where = {}, {}
    for path in lists:
        for sel, number in read_spellings(path):
            if '=' in sel:
                continue  # an alias line (see aliases_of)
            if not re.match(r'^[A-Za-z_]\w*:(?:\w*:)+$', sel):
                if not re.match(r'^[A-Za-z_]\w*:?$', sel):
                    errors.append(f'{path}:{number}: "{sel}" is no selector spelling')
                continue
            key = (underscore_form(sel), sel.count(':'))
            if key in table and table[key] != sel:
                errors.append(f'{path}:{number}: "{sel}" and "{table[key]}" ({where[key]}) '
                              f'spell one operation name two ways')
                continue
            table[key] = sel
            where[key] = f'{path}:{number}'
    return table, where


def class_homes(root):
    """The header that defines each class, over the libraries' folders (the
    folders at the top of the tree with a CMakeLists.txt, bench and fuzz
    aside), for the classes a signature names but a header only declares."""
    homes = {}
    for top in sorted(os.listdir(root)):
        folder = os.path.join(root, top)
        if top in ('bench', 'fuzz') or not os.path.exists(os.path.join(folder, 'CMakeLists.txt')):
            continue
        for where, dirs, files in os.walk(folder):
            dirs[:] = sorted(d for d in dirs if d not in ('tests', 'internal', '.git'))
            for f in sorted(files):
                if not f.endswith('.h'):
                    continue
                try:
                    text = open(os.path.join(where, f), encoding='utf-8', errors='replace').read()
                except OSError:
                    continue
                for name in CLASS_LINE.findall(text):
                    homes.setdefault(name, os.path.join(where, f))
    return homes


ALIAS_LINE = re.compile(r'^(\w+)\s+([A-Za-z_]\w*(?::(?:\w+:)*)?)\s*=\s*([A-Za-z_]\w*(?::(?:\w+:)*)?)$')


def aliases_of(path, errors):
    """Class -> [(alias, target selector, place)] of the alias lines of a
    library's own list: `<Class> <alias> = <selector>` enters the class's
    operation <selector> once more under the other spelling <alias> (a
    spelling the system also sends, such as a property name beside its
    accessor)."""
    out = {}
    for text, number in read_spellings(path):
        if '=' not in text:
            continue
        m = ALIAS_LINE.match(text)
        if not m:
            errors.append(f'{path}:{number}: error: "{text}" is no alias line (<Class> <alias> = <selector>)')
            continue
        cls, alias, target = m.groups()
        if alias.count(':') != target.count(':'):
            errors.append(f'{path}:{number}: error: the alias "{alias}" and "{target}" take different '
                          f'numbers of arguments')
            continue
        out.setdefault(cls, []).append((alias, target, f'{path}:{number}'))
    return out


def selector_for(name, argc, spellings):
    """The selector of an operation member: its name for none, one colon at
    the end for one argument, the spelling list's entry for more (None when
    the list has none)."""
    if argc == 0:
        return name
    if argc == 1:
        return name + ':'
    return spellings.get((name, argc))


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
    """Tokens as (text, (file, line)) pairs; line markers give the place."""
    tokens = []
    current, number = '', 0
    for line in preprocessed.splitlines():
        if line.startswith('#'):
            m = re.match(r'#\s*(\d+)\s+"([^"]*)"', line)
            if m:
                number, current = int(m.group(1)) - 1, m.group(2)
            continue
        number += 1
        for m in TOKEN.finditer(line):
            kind = m.lastgroup
            if kind == 'ws':
                continue
            tokens.append((m.group(), (current, number)))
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
    def __init__(self, name, static, ret, params, const, place):
        self.name, self.static, self.ret, self.params, self.const = name, static, ret, params, const
        self.place = place  # (file, line) of the declaration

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
            return Member(texts[k], static, ret, params, 'const' in tail, decl[k][1])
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
    """(name, members, has record) of each class declared in `headers`, or
    in a member file (.inc) of the library's folders `tops`: the classes
    with a record, whose tables are written, and the plain interface
    classes beside them."""
    classes = []
    i = 0
    n = len(tokens)
    while i < n:
        t, (f, _) = tokens[i]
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
                    members = parse_class_body(tokens, j + 1, close, t == 'struct')
                    classes.append((name, members, has_record))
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
    ap.add_argument('--list', required=True, help="the library's spelling list (may be absent)")
    ap.add_argument('--headers', nargs='*', default=[])
    ap.add_argument('--include-dir', action='append', default=[],
                    help='a folder of headers the build writes (the version header), searched after the root')
    a = ap.parse_args()

    root = os.path.realpath(a.root)
    headers = sorted({os.path.realpath(h) for h in a.headers if os.path.exists(h)})
    missing = [h for h in a.headers if not os.path.exists(h)]
    for h in missing:
        print(f'gen-selectors: {a.library}: header not found, skipped: {h}', file=sys.stderr)
    rel = [os.path.relpath(h, root) for h in headers]
    unit = ''.join(f'#include "{r}"\n' for r in rel)
    command = [a.compiler, '-E', '-std=c++20', '-x', 'c++', '-I', root]
    for folder in a.include_dir:
        command += ['-I', folder]
    command.append('-')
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

    tokens = tokenize(run.stdout)
    tops = {os.path.join(root, os.path.relpath(h, root).split(os.sep)[0]) + os.sep for h in headers}
    found = find_classes(tokens, set(headers), tops)
    classes = [(name, members) for name, members, record in found if record]
    # The library's plain interface classes (no class record of their own,
    # taken on beside a base by the classes that implement them, here or
    # in a later library): their operations are entered on each class that
    # declares them, so a spelling one of them takes counts as used. Plain
    # helper classes need no spelling.
    interfaces = [(name, members) for name, members, record in found if not record]
    homes = class_homes(root)

    # The spellings: the library's own list and the lists of the libraries
    # whose headers it includes (for the names it inherits and overrides).
    own_list = os.path.realpath(a.list)
    cache = {}
    lists = {own_list}
    for _, (f, _) in tokens:
        if f.startswith(root + os.sep) and f not in cache:
            cache[f] = True
            folder = list_folder(os.path.realpath(f), root, {})
            if folder:
                lists.add(os.path.join(folder, LIST_NAME))
    errors = []
    spellings, where = spelling_table(sorted(lists), errors)
    aliases = aliases_of(own_list, errors)
    used_aliases = set()
    if a.depfile and os.path.exists(a.depfile):
        extra_deps = ' '.join(sorted(l for l in lists if os.path.exists(l)))
        text = open(a.depfile).read().rstrip('\n')
        open(a.depfile, 'w').write(text + ' ' + extra_deps + '\n')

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
    used_spellings = set()
    rel_list = os.path.relpath(own_list, root)
    for cls, members in classes:
        if cls in seen_classes:
            continue
        seen_classes.add(cls)
        by_name = {}
        for m in members:
            by_name.setdefault(m.name, []).append(m)
        sides = {False: [], True: []}
        taken = {}
        pointers = {}
        for m in members:
            sel = selector_for(m.name, m.argc, spellings)
            if sel is None:
                f, line = m.place
                errors.append(f'{f}:{line}: error: {cls}::{m.name} takes {m.argc} arguments: its selector '
                              f'spelling (where the colons go) is missing from {rel_list}')
                continue
            used_spellings.add((m.name, m.argc))
            key = (m.static, sel)
            if key in taken:
                if taken[key] != m.argc or len(by_name[m.name]) > 1:
                    unsendable.append(f'{cls}::{m.name}: two members answer the selector "{sel}"')
                continue
            taken[key] = m.argc
            pointer = member_pointer(cls, m, len(by_name[m.name]) > 1)
            sides[m.static].append(f'ZQ_METHOD("{sel}", {pointer})')
            pointers[(m.static, sel)] = pointer
        for alias, target, place in aliases.get(cls, []):
            static = next((st for st in (False, True) if (st, target) in pointers), None)
            if static is None:
                errors.append(f'{place}: error: {cls} has no operation "{target}" for the alias "{alias}"')
                continue
            if (static, alias) in taken:
                errors.append(f'{place}: error: {cls} already answers "{alias}"')
                continue
            taken[(static, alias)] = alias.count(':')
            used_aliases.add(place)
            sides[static].append(f'ZQ_METHOD("{alias}", {pointers[(static, target)]})')
        # The lists are written by code on the class's first look-up (see
        # ZQ_Generated_Writer): addresses taken relative to the code need
        # no relocation when the library loads.
        entries = sides[False] + sides[True]
        definitions.append(f'extern "C" __attribute__((visibility("hidden"))) void '
                           f'zq_generated_methods_{cls}(ZQ_Generated_Methods *out) {{')
        if entries:
            definitions.append(f'  ZQ_Method_Entry *e = ZQ_generated_entries(out, {len(sides[False])}, '
                               f'{len(sides[True])});')
            definitions += [f'  e[{i}] = {entry};' for i, entry in enumerate(entries)]
        definitions.append('}')
    for _, members in interfaces:
        for m in members:
            if selector_for(m.name, m.argc, spellings) is not None:
                used_spellings.add((m.name, m.argc))
    # An entry of the library's own list that no declaration of the library
    # takes is left over (a renamed or removed operation): a warning.
    for key, sel in sorted(spellings.items()):
        path = where[key].rsplit(':', 1)[0]
        if path == own_list and key not in used_spellings:
            print(f'{where[key]}: warning: "{sel}" matches no operation of {a.library}', file=sys.stderr)
    for cls, lines in sorted(aliases.items()):
        for alias, target, place in lines:
            if cls not in seen_classes:
                errors.append(f'{place}: error: {cls} is no class of {a.library}')
    if errors:
        for e in errors:
            print(f'{e}', file=sys.stderr)
        print(f'gen-selectors: {a.library}: {len(errors)} fault(s); no tables written', file=sys.stderr)
        return 1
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
    out.append(f'  return ZQ_check_selector_tables(&anchor, "{a.library}", zq_unsendable_{a.library}, note, context);')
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
