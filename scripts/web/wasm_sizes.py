#!/usr/bin/env python3
"""What a wasm file carries: its sections' sizes, the largest functions (by name, where the file
has a name section: link with --profiling-funcs to keep one), the functions grouped by the
library or namespace their names start with, and what the data section holds (the longest
strings, and how much of it is type names).

  wasm_sizes.py FILE.wasm [--top N]
"""
import argparse
import collections
import gzip
import re
import sys

SECTIONS = {0: 'custom', 1: 'type', 2: 'import', 3: 'function', 4: 'table', 5: 'memory', 6: 'global',
            7: 'export', 8: 'start', 9: 'element', 10: 'code', 11: 'data', 12: 'datacount', 13: 'tag'}


def leb(data, at):
    result = shift = 0
    while True:
        byte = data[at]
        at += 1
        result |= (byte & 0x7F) << shift
        shift += 7
        if not byte & 0x80:
            return result, at


def sections(data, path):
    if data[:4] != b'\0asm':
        sys.exit(f'wasm_sizes: {path}: not a wasm file')
    at = 8
    while at < len(data):
        kind = data[at]
        size, body = leb(data, at + 1)
        yield kind, data[body:body + size]
        at = body + size


def imported_functions(body):
    count, at = leb(body, 0)
    functions = 0
    for _ in range(count):
        for _ in range(2):  # module and field names
            n, at = leb(body, at)
            at += n
        kind = body[at]
        at += 1
        if kind == 0:
            functions += 1
            _, at = leb(body, at)
        elif kind == 1:  # table: type, limits
            at += 1
            flags, at = leb(body, at)
            _, at = leb(body, at)
            if flags & 1:
                _, at = leb(body, at)
        elif kind == 2:  # memory: limits
            flags, at = leb(body, at)
            _, at = leb(body, at)
            if flags & 1:
                _, at = leb(body, at)
        elif kind == 3:  # global: type, mutability
            at += 2
        elif kind == 4:  # tag: attribute, type
            at += 1
            _, at = leb(body, at)
    return functions


def function_names(body):
    names = {}
    at = 0
    while at < len(body):
        kind = body[at]
        size, at = leb(body, at + 1)
        end = at + size
        if kind == 1:
            count, at = leb(body, at)
            for _ in range(count):
                index, at = leb(body, at)
                n, at = leb(body, at)
                names[index] = body[at:at + n].decode('utf-8', 'replace')
                at += n
        at = end
    return names


def code_sizes(body):
    count, at = leb(body, 0)
    sizes = []
    for _ in range(count):
        size, at = leb(body, at)
        sizes.append(size)
        at += size
    return sizes


def data_bytes(body):
    count, at = leb(body, 0)
    out = bytearray()
    for _ in range(count):
        flags, at = leb(body, at)
        if flags == 2:
            _, at = leb(body, at)
        if flags in (0, 2):  # an offset: i32.const N or global.get G, then end
            _, at = leb(body, at + 1)
            at += 1
        n, at = leb(body, at)
        out += body[at:at + n]
        at += n
    return bytes(out)


def group(name):
    """The library or namespace a function's name belongs to."""
    for prefix, label in (('std::', 'std'), ('nlohmann::', 'nlohmann json'), ('sqlite3', 'sqlite'),
                          ('FT_', 'freetype'), ('ft_', 'freetype'), ('tt_', 'freetype'), ('af_', 'freetype'),
                          ('SDL_', 'sdl'), ('Mix_', 'sdl mixer'), ('TTF_', 'sdl ttf'), ('vorbis', 'vorbis'),
                          ('ogg', 'ogg'), ('bt', 'bullet'), ('cs::', 'cs'), ('testing::', 'gtest')):
        if name.startswith(prefix) or ('::' + prefix) in name[:40]:
            if label == 'cs':
                m = re.match(r'cs::(\w+)', name)
                return 'cs::' + (m.group(1) if m else '')
            return label
    m = re.match(r'(?:void |int |bool )?([A-Za-z_]\w*)::', name)
    if m:
        return m.group(1) + '::'
    return '(other C)'


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('wasm')
    parser.add_argument('--top', type=int, default=30)
    args = parser.parse_args()
    with open(args.wasm, 'rb') as f:
        data = f.read()
    print(f'{args.wasm}: {len(data)} bytes, {len(gzip.compress(data, 9))} gzipped')
    imports = 0
    names = {}
    code = []
    blob = b''
    for kind, body in sections(data, args.wasm):
        label = SECTIONS.get(kind, str(kind))
        if kind == 0:
            n, at = leb(body, 0)
            custom = body[at:at + n].decode('utf-8', 'replace')
            label += ' ' + custom
            if custom == 'name':
                names = function_names(body[at + n:])
        print(f'  {label:24} {len(body):9} bytes  {len(gzip.compress(body, 9)):8} gzipped')
        if kind == 2:
            imports = imported_functions(body)
        elif kind == 10:
            code = code_sizes(body)
        elif kind == 11:
            blob = data_bytes(body)

    if code:
        functions = [(size, names.get(imports + i, f'function {imports + i}')) for i, size in enumerate(code)]
        groups = collections.Counter()
        for size, name in functions:
            groups[group(name)] += size
        print(f'\ncode by group (of {sum(code)} bytes, {len(code)} functions):')
        for label, size in groups.most_common(args.top):
            print(f'  {size:9}  {label}')
        print(f'\nlargest functions:')
        for size, name in sorted(functions, reverse=True)[:args.top]:
            print(f'  {size:9}  {name[:150]}')

    if blob:
        strings = re.findall(rb'[\x20-\x7e]{6,}', blob)
        mangled = [s for s in strings if re.match(rb'^N?\d*[A-Za-z_]', s) and re.search(rb'(Ul|E_|EE|\d+[A-Za-z_]{3})', s)
                   and re.match(rb'^(N|Z|\d|St|S)', s)]
        print(f'\ndata: {len(blob)} bytes ({len(gzip.compress(blob, 9))} gzipped), {sum(len(s) for s in strings)} '
              f'bytes in {len(strings)} strings, of them {sum(len(s) for s in mangled)} bytes in {len(mangled)} '
              f'type names ({sum(len(s) for s in mangled if b"Ul" in s)} bytes of lambdas)')
        zeros = blob.count(b'\0' * 16) * 16
        print(f'  runs of zeros: about {zeros} bytes')
        print('  longest strings:')
        for s in sorted(strings, key=len, reverse=True)[:args.top // 2]:
            print(f'    {len(s):6}  {s[:140].decode()}')


if __name__ == '__main__':
    main()
