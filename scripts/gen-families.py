#!/usr/bin/env python3
"""Spells out the collection and value-array family headers.

A family header (foundation/collections/kof_int_array.h,
arrays/families/kog_point_array.h, ...) defines its family's names
(KOF_FAMILY, KOF_FAMILY_WORD, KOG_WORD, ...) and takes its class members from
a shared member file (kof_collection_final_members.inc,
kog_array_family.inc, ...), whose operation names are pasted from the family
word (KOF_N(KOF_, _append_element) is KOF_int_array_append_element). So that
a search for any operation name finds its declaration, the header holds the
member file's text with every name written in full, between the lines

    // <spelled-out "foundation/collections/kof_collection_final_members.inc">
    // </spelled-out>

(the first run replaces the plain `#include` of the member file). The member
files stay the one source; this script rewrites the blocks from them.

  gen-families.py            rewrite the blocks of every family header
  gen-families.py --check    only tell which headers are not current (exit 1)
"""

import argparse
import os
import re
import sys

ROOT = os.path.realpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
FAMILY_FOLDERS = ('foundation/collections', 'arrays/families')
MEMBER_FILE = re.compile(r'(?:_members|kog_array_family)\.inc$')
INCLUDE = re.compile(r'^#include "([^"]+)"[ \t]*$')
BEGIN = '// <spelled-out "{}">'
BEGIN_LINE = re.compile(r'^// <spelled-out "([^"]+)">$')
END = '// </spelled-out>'
DEFINE = re.compile(r'^#define (\w+)(?:[ \t]+(.*))?$')
IDENT = re.compile(r'\b[A-Za-z_]\w*\b')
CALL = re.compile(r'\b(KOF_N|KOG_N|KOG_NS|KOG_N2|KOF_SEL|KOG_SEL|KOG_SELS)\(')


def read(rel):
    with open(os.path.join(ROOT, rel), encoding='utf-8') as f:
        return f.read()


def defines_of(text, names):
    """Object-like #define lines of `text` into `names` (first one wins);
    continued lines keep their line breaks."""
    lines = text.split('\n')
    i = 0
    while i < len(lines):
        m = DEFINE.match(lines[i])
        if m and '(' not in m.group(1):
            body = [m.group(2) or '']
            while body[-1].endswith('\\'):
                body[-1] = body[-1][:-1].rstrip()
                i += 1
                body.append(lines[i].strip())
            names.setdefault(m.group(1), '\n'.join(b for b in body if b))
        i += 1


def family_names(header_text):
    """The family's names as the member files see them."""
    names = {}
    for rel in re.findall(r'#include "([^"]*family_names\.inc)"', header_text):
        defines_of(read(rel), names)
    defines_of(header_text, names)
    defines_of(read('foundation/collections/kof_collection_family_defaults.inc'), names)
    if 'KOF_FAMILY' in names:
        family = names['KOF_FAMILY']
        names.setdefault('KOF_FAMILY_FINAL', family)
        names.setdefault('KOF_FAMILY_BASE', family + '_Base')
        names.setdefault('KOF_FAMILY_IMPLEMENTATION', family + '_Implementation')
    if 'KOG_FAMILY' in names:
        family = names['KOG_FAMILY']
        names.setdefault('KOG_INTERFACE', family + '_Interface')
        names.setdefault('KOG_ALGORITHMS', family + '_Algorithms')
        names.setdefault('KOG_STORAGE', family)
    return names


def arguments(text, start):
    """The comma-separated arguments of the call whose '(' is at `start`,
    and the index after its ')'."""
    depth, args, current, i = 0, [], '', start
    while i < len(text):
        c = text[i]
        if c == '"':
            j = text.index('"', i + 1)
            current += text[i:j + 1]
            i = j + 1
            continue
        if c == '(':
            depth += 1
            if depth > 1:
                current += c
        elif c == ')':
            depth -= 1
            if depth == 0:
                args.append(current.strip())
                return args, i + 1
            current += c
        elif c == ',' and depth == 1:
            args.append(current.strip())
            current = ''
        else:
            current += c
        i += 1
    raise ValueError('unclosed call')


def literal(text):
    return text[1:-1] if text.startswith('"') else text


def expand_calls(code, names):
    out, i = '', 0
    for m in CALL.finditer(code):
        if m.start() < i:
            continue
        args, end = arguments(code, m.end() - 1)
        macro = m.group(1)
        word = names.get('KOF_FAMILY_WORD', '') if macro.startswith('KOF') else names.get('KOG_WORD', '')
        words = names.get('KOG_WORDS', '')
        if macro in ('KOF_N', 'KOG_N'):
            value = args[0] + word + args[1]
        elif macro == 'KOG_NS':
            value = args[0] + words + args[1]
        elif macro == 'KOG_N2':
            value = args[0] + word + args[1] + word + args[2]
        elif macro == 'KOF_SEL':
            value = '"KOF_' + word + literal(args[0]) + '"'
        else:
            value = '"' + literal(args[0]) + (words if macro == 'KOG_SELS' else word) + literal(args[1]) + '"'
        out += code[i:m.start()] + value
        i = end
    return out + code[i:]


def expand(text, names, indent=''):
    """`text` with the family's names written out; comments untouched."""
    pieces = re.split(r'(//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\])*")', text, flags=re.S)
    code = ''.join(p if k % 2 == 0 else f'\x00{k}\x00' for k, p in enumerate(pieces))
    for _ in range(8):
        before = code
        code = expand_calls(code, names)
        code = IDENT.sub(lambda m: names.get(m.group(0), m.group(0)) if '\n' not in names.get(m.group(0), '')
                         else m.group(0), code)
        if code == before:
            break
    code = re.sub(r'\x00(\d+)\x00', lambda m: pieces[int(m.group(1))], code)
    return code


def spell_member_file(rel, names):
    """The member file's lines, conditionals decided and names written out."""
    out, keep, code = [], [True], []

    def flush():
        if code:
            out.extend(expand('\n'.join(code), names).split('\n'))
            code.clear()

    lines = read(rel).rstrip('\n').split('\n')
    # The member file's own opening comment (what it is for) stays there.
    while lines and (not lines[0].strip() or lines[0].startswith('//')):
        lines.pop(0)
    for line in lines:
        m = re.match(r'^#\s*(ifdef|ifndef)\s+(\w+)', line)
        if m:
            defined = m.group(2) in names
            keep.append(keep[-1] and (defined if m.group(1) == 'ifdef' else not defined))
            continue
        if re.match(r'^#\s*endif', line):
            keep.pop()
            continue
        if not keep[-1]:
            continue
        body = names.get(line.strip())
        if line.startswith('#') or (body is not None and '\n' in body):
            flush()
            if line.startswith('#'):
                out.append(line)
            else:
                pad = line[:len(line) - len(line.lstrip())]
                out.extend(pad + b for b in expand(body, names).split('\n'))
            continue
        code.append(line)
    flush()
    return out


def spelled_header(path):
    """The header's text with every member-file block written out afresh."""
    text = read(path)
    lines = text.rstrip('\n').split('\n')
    out, i = [], 0
    while i < len(lines):
        line = lines[i]
        m = INCLUDE.match(line)
        b = BEGIN_LINE.match(line)
        rel = m.group(1) if m and MEMBER_FILE.search(m.group(1)) else (b.group(1) if b else None)
        if rel is None:
            out.append(line)
            i += 1
            continue
        if b:
            j = i + 1
            while j < len(lines) and lines[j] != END:
                j += 1
            i = j + 1
        else:
            i += 1
        # Names defined above the block (the family's own and those pasted).
        names = family_names('\n'.join(out))
        out.append(BEGIN.format(rel))
        out += spell_member_file(rel, names)
        out.append(END)
    return '\n'.join(out) + '\n'


def family_headers():
    for folder in FAMILY_FOLDERS:
        for f in sorted(os.listdir(os.path.join(ROOT, folder))):
            if not f.endswith('.h'):
                continue
            rel = f'{folder}/{f}'
            text = read(rel)
            if re.search(r'^// <spelled-out "', text, re.M) or any(
                    MEMBER_FILE.search(m) for m in re.findall(r'^#include "([^"]+)"', text, re.M)):
                yield rel


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--check', action='store_true', help='only tell which headers are not current')
    a = ap.parse_args()
    stale = []
    for rel in family_headers():
        new = spelled_header(rel)
        if new != read(rel):
            stale.append(rel)
            if not a.check:
                with open(os.path.join(ROOT, rel), 'w', encoding='utf-8') as f:
                    f.write(new)
    if a.check and stale:
        for rel in stale:
            print(f'{rel}: not current; run scripts/gen-families.py', file=sys.stderr)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
