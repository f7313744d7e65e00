#!/usr/bin/env python3
"""Finishes the page folder after each link: the icons (drawn here), the web-app manifest, the
file sizes the loading bar counts against, the service worker that keeps this build's files for
offline starts, and a gzip and (where the brotli tool is installed) a Brotli copy of each
compressible file, which scripts/web/serve.py or any static server can send as they are.

  finish_page.py PAGE_DIR
"""
import gzip
import hashlib
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import zlib

NAME = 'CityStrike'
THEME = '#0d1b2a'
PAGE = 'citystrike.html'
# The first download, in the order the loading bar lists them.
LOADED = ['citystrike.js', 'citystrike.wasm', 'citystrike.data']
ICONS = {'icon-512.png': 512, 'icon-192.png': 192}
COMPRESSED = ('.html', '.js', '.wasm', '.data', '.webmanifest', '.json')


def write_if_changed(path, data):
    try:
        with open(path, 'rb') as f:
            if f.read() == data:
                return
    except FileNotFoundError:
        pass
    with open(path + '.tmp', 'wb') as f:
        f.write(data)
    os.replace(path + '.tmp', path)


def png(size, rgba):
    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body))
    stride = size * 4
    rows = b''.join(b'\0' + bytes(rgba[y * stride:(y + 1) * stride]) for y in range(size))
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', size, size, 8, 6, 0, 0, 0)) +
            chunk(b'IDAT', zlib.compress(rows, 9)) + chunk(b'IEND', b''))


def draw_icon(size):
    """The game's badge: an orange sight over a night skyline, filling the square (launchers cut
    their own shape out of it). Four samples a pixel smooth the edges."""
    # Buildings: (left, right, top) in units of the icon's side.
    towers = [(0.00, 0.12, 0.70), (0.10, 0.22, 0.60), (0.22, 0.30, 0.74), (0.30, 0.42, 0.55),
              (0.42, 0.50, 0.68), (0.50, 0.64, 0.50), (0.64, 0.72, 0.66), (0.72, 0.86, 0.58),
              (0.86, 1.00, 0.72)]
    top, bottom = (0x0d, 0x1b, 0x2a), (0x27, 0x4c, 0x77)
    city, sight = (0x05, 0x0b, 0x14), (0xff, 0x8c, 0x1a)
    cx, cy, radius, ring = 0.5, 0.44, 0.27, 0.05

    def colour(u, v):
        d = ((u - cx) ** 2 + (v - cy) ** 2) ** 0.5
        on_ring = abs(d - radius) < ring / 2
        arm = 0.022
        on_cross = ((abs(u - cx) < arm and 0.08 < abs(v - cy) < radius + 0.12) or
                    (abs(v - cy) < arm and 0.08 < abs(u - cx) < radius + 0.12))
        if on_ring or on_cross or d < 0.03:
            return sight
        if any(left <= u < right and v >= roof for left, right, roof in towers):
            # Lit windows in a loose grid.
            if (int(u * 40) % 3 == 1) and (int(v * 40) % 3 == 1) and v < 0.95 and (int(u * 40) * 7 + int(v * 40)) % 5:
                return (0xe8, 0xc5, 0x6a)
            return city
        t = v
        return tuple(int(a + (b - a) * t) for a, b in zip(top, bottom))

    out = bytearray(size * size * 4)
    for y in range(size):
        for x in range(size):
            acc = [0, 0, 0]
            for sy in (0.25, 0.75):
                for sx in (0.25, 0.75):
                    c = colour((x + sx) / size, (y + sy) / size)
                    acc[0] += c[0]
                    acc[1] += c[1]
                    acc[2] += c[2]
            i = (y * size + x) * 4
            out[i:i + 4] = bytes((acc[0] // 4, acc[1] // 4, acc[2] // 4, 255))
    return png(size, out)


def ico(png_data, size):
    """A Windows icon holding one PNG image (every current browser reads that form)."""
    header = struct.pack('<HHH', 0, 1, 1)
    entry = struct.pack('<BBBBHHII', size % 256, size % 256, 0, 0, 1, 32, len(png_data), 6 + 16)
    return header + entry + png_data


def manifest():
    return json.dumps({
        'name': NAME,
        'short_name': NAME,
        'description': 'Fly, snipe and race through a city under attack.',
        'start_url': PAGE,
        'scope': './',
        'display': 'fullscreen',
        'orientation': 'any',
        'background_color': '#000000',
        'theme_color': THEME,
        'icons': [{'src': name, 'sizes': f'{size}x{size}', 'type': 'image/png', 'purpose': 'any'}
                  for name, size in sorted(ICONS.items(), key=lambda kv: kv[1])],
    }, indent=1).encode() + b'\n'


SERVICE_WORKER = '''// Written by the build: keeps this build's files, so that the game starts without the network,
// and drops the caches of older builds once it takes over.
const VERSION = '%(version)s';
const FILES = %(files)s;
const CACHE = 'citystrike-' + VERSION;

self.addEventListener('install', (event) => {
  // Fresh from the server (revalidated by its ETags), not from the browser's own cache.
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: 'no-cache' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('citystrike-') && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  const url = new URL(event.request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  const name = url.pathname.slice(scope.pathname.length) || '%(page)s';
  if (!FILES.includes(name)) return;
  // The page's address may carry ?args=...: the one cached page answers for all of them.
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(new URL(name, scope).href))
    .then((hit) => hit || fetch(event.request)));
});
'''


def compress(page_dir):
    brotli = shutil.which('brotli')
    made = set()
    for name in sorted(os.listdir(page_dir)):
        path = os.path.join(page_dir, name)
        if not name.endswith(COMPRESSED) or not os.path.isfile(path):
            continue
        with open(path, 'rb') as f:
            data = f.read()
        gz = path + '.gz'
        made.add(gz)
        if not (os.path.exists(gz) and os.path.getmtime(gz) >= os.path.getmtime(path)):
            write_if_changed(gz, gzip.compress(data, 9, mtime=0))
            os.utime(gz)  # newer than its file even when the bytes came out the same: not stale
        if brotli:
            br = path + '.br'
            made.add(br)
            if not (os.path.exists(br) and os.path.getmtime(br) >= os.path.getmtime(path)):
                subprocess.run([brotli, '--quality=11', '--force', '--output=' + br, path], check=True)
    # Copies of files that are gone (or no longer compressed) go too.
    for name in os.listdir(page_dir):
        path = os.path.join(page_dir, name)
        if name.endswith(('.gz', '.br')) and path not in made:
            os.remove(path)


def main():
    if len(sys.argv) != 2:
        sys.exit('usage: finish_page.py PAGE_DIR')
    page_dir = sys.argv[1]
    for name in [PAGE] + LOADED:
        if not os.path.isfile(os.path.join(page_dir, name)):
            sys.exit(f'finish_page: {name} is missing from {page_dir}')

    # The icons are drawn once per version of this script (drawing takes seconds).
    script_time = os.path.getmtime(__file__)
    for name, size in ICONS.items():
        path = os.path.join(page_dir, name)
        if not os.path.exists(path) or os.path.getmtime(path) < script_time:
            write_if_changed(path, draw_icon(size))
    favicon = os.path.join(page_dir, 'favicon.ico')
    if not os.path.exists(favicon) or os.path.getmtime(favicon) < script_time:
        write_if_changed(favicon, ico(draw_icon(32), 32))
    write_if_changed(os.path.join(page_dir, 'citystrike.webmanifest'), manifest())

    # The loading bar counts the bytes it reads against these (what arrives after decoding).
    sizes = {name: os.path.getsize(os.path.join(page_dir, name)) for name in LOADED}
    page_path = os.path.join(page_dir, PAGE)
    with open(page_path, 'r', encoding='utf-8') as f:
        html = f.read()
    html, found = re.subn(r'/\*files\*/[^;]*;', '/*files*/' + json.dumps(sizes) + ';', html)
    if found != 1:
        sys.exit(f'finish_page: {page_path} has no /*files*/ mark for the loading bar')
    write_if_changed(page_path, html.encode('utf-8'))

    cached = [PAGE] + LOADED + ['citystrike.webmanifest', 'favicon.ico'] + sorted(ICONS)
    digest = hashlib.sha256()
    for name in cached:
        with open(os.path.join(page_dir, name), 'rb') as f:
            digest.update(name.encode() + b'\0' + f.read())
    worker = SERVICE_WORKER % {'version': digest.hexdigest()[:16], 'files': json.dumps(cached), 'page': PAGE}
    write_if_changed(os.path.join(page_dir, 'sw.js'), worker.encode())

    compress(page_dir)
    total = sum(os.path.getsize(os.path.join(page_dir, n)) for n in [PAGE] + LOADED)
    zipped = sum(os.path.getsize(os.path.join(page_dir, n + '.gz')) for n in [PAGE] + LOADED)
    print(f'finish_page: first download {total / 1e6:.2f} MB, {zipped / 1e6:.2f} MB gzipped')


if __name__ == '__main__':
    main()
