#!/usr/bin/env python3
"""Prepares what the page packs into its data file, smaller than the desktop's own files:
JSON without spaces, sounds as Ogg Vorbis, sprites as PNG, the font cut to the glyphs the game
can show. The desktop keeps reading assets/ as it is.

  pack_assets.py SOURCE_DIR FONT OUT_DIR

SOURCE_DIR is the checkout (its assets/ and src/ are read); OUT_DIR/assets and OUT_DIR/font.ttf
are written, and only what changed is rewritten, so an unchanged tree relinks nothing.
"""
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

# Glyphs kept beside those found in the game's texts and sources: what a typed name or a number
# formatted at run time can use.
KEPT = [(0x20, 0x7E), (0xA0, 0xFF)]


def write_if_changed(path, data):
    try:
        with open(path, 'rb') as f:
            if f.read() == data:
                return False
    except FileNotFoundError:
        pass
    os.makedirs(os.path.dirname(path), exist_ok=True)
    tmp = path + '.tmp'
    with open(tmp, 'wb') as f:
        f.write(data)
    os.replace(tmp, path)
    return True


def compact_json(path):
    with open(path, 'rb') as f:
        try:
            value = json.loads(f.read().decode('utf-8'))
        except (ValueError, UnicodeDecodeError) as e:
            sys.exit(f'pack_assets: {path}: not valid JSON: {e}')
    return json.dumps(value, separators=(',', ':'), ensure_ascii=False).encode('utf-8')


def png_from_bmp(path):
    """A BMP (uncompressed 24 or 32 bits, as the sprite tools write) as a PNG: RGB when every
    pixel is opaque, RGBA otherwise, each row with the filter that leaves it smallest."""
    with open(path, 'rb') as f:
        data = f.read()
    if data[:2] != b'BM' or len(data) < 54:
        sys.exit(f'pack_assets: {path}: not a BMP file')
    offset, = struct.unpack_from('<I', data, 10)
    width, height, _, bits, compression = struct.unpack_from('<iiHHI', data, 18)
    if bits not in (24, 32) or compression not in (0, 3) or width <= 0 or height == 0:
        sys.exit(f'pack_assets: {path}: only uncompressed 24- or 32-bit BMPs are packed ({bits} bits, '
                 f'compression {compression})')
    # Without masks a pixel is blue, green, red (and, at 32 bits, a byte BI_RGB leaves unused):
    # no alpha, so every pixel is opaque.
    masks = (0x00FF0000, 0x0000FF00, 0x000000FF, 0)
    if compression == 3:
        if len(data) < 70:
            sys.exit(f'pack_assets: {path}: the colour masks run past the end of the file')
        masks = struct.unpack_from('<IIII', data, 54)
    top_down = height < 0
    height = abs(height)
    step = bits // 8
    stride = (width * step + 3) & ~3
    if offset + stride * height > len(data):
        sys.exit(f'pack_assets: {path}: the pixels run past the end of the file')

    def channel(value, mask):
        if not mask:
            return 255
        shift = (mask & -mask).bit_length() - 1
        return ((value & mask) >> shift) * 255 // (mask >> shift)

    rows = []
    for y in range(height):
        src_row = y if top_down else height - 1 - y
        base = offset + src_row * stride
        row = bytearray()
        for x in range(width):
            px = int.from_bytes(data[base + x * step:base + x * step + step], 'little')
            row += bytes(channel(px, m) for m in masks)
        rows.append(bytes(row))
    channels = 4
    if all(row[i] == 255 for row in rows for i in range(3, len(row), 4)):
        channels = 3
        rows = [bytes(b for i, b in enumerate(row) if i % 4 != 3) for row in rows]

    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body))

    # Small flat sprites pack best unfiltered; pictures with each row's best filter.
    pixels = min((filtered_rows(rows, channels, adaptive) for adaptive in (False, True)), key=len)
    return (b'\x89PNG\r\n\x1a\n' +
            chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 6 if channels == 4 else 2, 0, 0, 0)) +
            chunk(b'IDAT', pixels) + chunk(b'IEND', b''))


def filtered_rows(rows, channels, adaptive):
    """The rows compressed as one PNG stream, unfiltered or each with the filter (sub, up, average,
    Paeth) whose bytes are nearest zero, the usual way to pick one."""
    out = bytearray()
    prior = bytes(len(rows[0]))
    for row in rows:
        if not adaptive:
            out += b'\0' + row
        else:
            candidates = [png_filter(kind, row, prior, channels) for kind in range(5)]
            kind = min(range(5), key=lambda k: sum(b if b < 128 else 256 - b for b in candidates[k]))
            out += bytes([kind]) + candidates[kind]
        prior = row
    return zlib.compress(bytes(out), 9)


def png_filter(kind, row, prior, bpp):
    out = bytearray(len(row))
    for i, x in enumerate(row):
        a = row[i - bpp] if i >= bpp else 0
        b = prior[i]
        c = prior[i - bpp] if i >= bpp else 0
        if kind == 0:
            p = 0
        elif kind == 1:
            p = a
        elif kind == 2:
            p = b
        elif kind == 3:
            p = (a + b) >> 1
        else:
            e = a + b - c
            pa, pb, pc = abs(e - a), abs(e - b), abs(e - c)
            p = a if pa <= pb and pa <= pc else b if pb <= pc else c
        out[i] = (x - p) & 0xFF
    return bytes(out)


def ogg_from_wav(path):
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, 'sound.ogg')
        # Quality 3 (about 110 kbit/s for stereo, far less for these short mono clips) keeps the
        # clicks and shots crisp.
        run(['oggenc', '--quiet', '--quality', '3', '--discard-comments', '-o', out, path])
        with open(out, 'rb') as f:
            return f.read()


def run(command):
    try:
        subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    except FileNotFoundError:
        sys.exit(f'pack_assets: {command[0]} is missing (scripts/web/deps installs it)')
    except subprocess.CalledProcessError as e:
        sys.exit(f'pack_assets: {" ".join(command)} failed: {e.stderr.decode(errors="replace").strip()}')


def shown_characters(source_dir):
    """Every character of the game's texts: the assets' and the sources' text files."""
    found = set()
    for folder in ('assets', 'src'):
        for root, _, files in os.walk(os.path.join(source_dir, folder)):
            for name in files:
                if not name.endswith(('.json', '.cpp', '.h', '.txt', '.sim')):
                    continue
                with open(os.path.join(root, name), 'rb') as f:
                    try:
                        found.update(f.read().decode('utf-8'))
                    except UnicodeDecodeError:
                        continue
    for low, high in KEPT:
        found.update(chr(c) for c in range(low, high + 1))
    return sorted(c for c in found if ord(c) >= 0x20)


def subset_font(font, characters, out):
    unicodes = ','.join(f'U+{ord(c):04X}' for c in characters)
    with tempfile.TemporaryDirectory() as tmp:
        cut = os.path.join(tmp, 'font.ttf')
        # Hinting stays: FreeType draws the small HUD texts with it.
        run(['pyftsubset', font, f'--unicodes={unicodes}', '--layout-features=kern', '--name-IDs=*',
             f'--output-file={cut}'])
        with open(cut, 'rb') as f:
            return f.read()


def main():
    if len(sys.argv) != 4:
        sys.exit('usage: pack_assets.py SOURCE_DIR FONT OUT_DIR')
    source_dir, font, out_dir = sys.argv[1:]
    assets = os.path.join(source_dir, 'assets')
    out_assets = os.path.join(out_dir, 'assets')
    wanted = set()
    changed = 0
    recipe_time = os.path.getmtime(os.path.abspath(__file__))
    for root, _, files in os.walk(assets):
        for name in sorted(files):
            path = os.path.join(root, name)
            rel = os.path.relpath(path, assets)
            stem, ext = os.path.splitext(rel)
            target, make = rel, None
            if ext == '.json':
                make = compact_json
            elif ext == '.wav' and rel.startswith('resources' + os.sep + 'sounds'):
                target, make = stem + '.ogg', ogg_from_wav
            elif ext == '.bmp' and rel.startswith('resources' + os.sep + 'sprites'):
                target, make = stem + '.png', png_from_bmp
            target_path = os.path.join(out_assets, target)
            wanted.add(target_path)
            # Converting is the slow part: a target newer than its source and than this script
            # (a changed way of converting makes every target again) is kept.
            if make not in (None, compact_json) and os.path.exists(target_path) and \
                    os.path.getmtime(target_path) >= max(os.path.getmtime(path), recipe_time):
                continue
            if make is None:
                with open(path, 'rb') as f:
                    data = f.read()
            else:
                data = make(path)
            changed += write_if_changed(target_path, data)
    # What left the assets leaves the pack.
    for root, _, files in os.walk(out_assets):
        for name in files:
            if os.path.join(root, name) not in wanted:
                os.remove(os.path.join(root, name))
                changed += 1
    changed += write_if_changed(os.path.join(out_dir, 'font.ttf'),
                                subset_font(font, shown_characters(source_dir), os.path.join(out_dir, 'font.ttf')))
    print(f'pack_assets: {len(wanted)} asset files and the font in {out_dir} ({changed} rewritten)')


if __name__ == '__main__':
    main()
