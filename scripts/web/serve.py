#!/usr/bin/env python3
"""Serves the page folder (build-web/page) the way the game wants it: the pre-compressed copies
the build wrote (Brotli or gzip, as the browser accepts), the right types (application/wasm for
streaming compilation), and ETags so that a second visit revalidates instead of downloading.

  serve.py [--host ADDR] [--port N] DIR

Only files inside DIR are served. The default address is this machine only (127.0.0.1):
--host 0.0.0.0 opens it to the network, e.g. to a phone on the same Wi-Fi.
"""
import argparse
import email.utils
import hashlib
import http.server
import os
import posixpath
import socket
import sys
import urllib.parse

TYPES = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.wasm': 'application/wasm',
    '.data': 'application/octet-stream',
    '.webmanifest': 'application/manifest+json',
    '.json': 'application/json',
    '.png': 'image/png',
    '.ico': 'image/x-icon',
}
# Preferred first: Brotli is a tenth smaller than gzip on the wasm.
ENCODINGS = [('br', '.br'), ('gzip', '.gz')]
PAGE = 'citystrike.html'


def accepted(header):
    """The encodings an Accept-Encoding header allows (q=0 refuses one)."""
    allowed, star = set(), None
    for part in (header or '').split(','):
        name, _, params = part.strip().partition(';')
        name = name.strip().lower()
        q = 1.0
        for param in params.split(';'):
            key, _, value = param.strip().partition('=')
            if key.strip() == 'q':
                try:
                    q = float(value)
                except ValueError:
                    q = 0.0
        if name == '*':
            star = q > 0
        elif name and q > 0:
            allowed.add(name)
        elif name:
            allowed.discard(name)
            allowed.add('!' + name)
    if star:
        allowed.update(e for e, _ in ENCODINGS if '!' + e not in allowed)
    return allowed


class Handler(http.server.BaseHTTPRequestHandler):
    root = '.'
    server_version = 'CityStrike'
    etags = {}  # (path, size, mtime) -> ETag

    def log_message(self, format, *args):
        if os.environ.get('CITYSTRIKE_WEB_QUIET') != '1':
            sys.stderr.write('serve: %s %s\n' % (self.address_string(), format % args))

    def do_HEAD(self):
        self.answer(body=False)

    def do_GET(self):
        self.answer(body=True)

    def resolve(self):
        """The file a request names inside the root, or None."""
        path = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
        if '\0' in path or '\\' in path:
            return None
        parts = [p for p in posixpath.normpath(path).split('/') if p not in ('', '.')]
        if any(p == '..' for p in parts):
            return None
        if not parts:
            parts = [PAGE]
        root = os.path.realpath(self.root)
        full = os.path.realpath(os.path.join(root, *parts))
        # A link pointing out of the folder is refused like a path that does.
        if os.path.commonpath([root, full]) != root or not os.path.isfile(full):
            return None
        return full

    def etag(self, path, stat):
        key = (path, stat.st_size, stat.st_mtime_ns)
        tag = self.etags.get(key)
        if tag is None:
            digest = hashlib.sha256()
            with open(path, 'rb') as f:
                for block in iter(lambda: f.read(1 << 20), b''):
                    digest.update(block)
            tag = '"%s"' % digest.hexdigest()[:20]
            self.etags[key] = tag
        return tag

    def answer(self, body):
        path = self.resolve()
        if path is None:
            self.send_error(404, 'Not found')
            return
        ext = os.path.splitext(path)[1].lower()
        kind = TYPES.get(ext, 'application/octet-stream')
        chosen, encoding = path, None
        if ext in TYPES and ext not in ('.png',):
            allowed = accepted(self.headers.get('Accept-Encoding'))
            for name, suffix in ENCODINGS:
                if name in allowed and os.path.isfile(path + suffix) and \
                        os.path.getmtime(path + suffix) >= os.path.getmtime(path):
                    chosen, encoding = path + suffix, name
                    break
        try:
            f = open(chosen, 'rb')
        except OSError:
            self.send_error(404, 'Not found')
            return
        with f:
            stat = os.fstat(f.fileno())
            tag = self.etag(chosen, stat)
            wanted = [t.strip() for t in (self.headers.get('If-None-Match') or '').split(',')]
            fresh = tag in wanted or '*' in wanted
            self.send_response(304 if fresh else 200)
            self.send_header('Content-Type', kind)
            self.send_header('ETag', tag)
            # Every file is checked with the server on use (the names carry no version), and a
            # checked, unchanged file costs a 304 and no body.
            self.send_header('Cache-Control', 'no-cache')
            self.send_header('Vary', 'Accept-Encoding')
            self.send_header('Last-Modified', email.utils.formatdate(stat.st_mtime, usegmt=True))
            self.send_header('X-Content-Type-Options', 'nosniff')
            if encoding:
                self.send_header('Content-Encoding', encoding)
            if fresh:
                self.end_headers()
                return
            self.send_header('Content-Length', str(stat.st_size))
            self.end_headers()
            if body:
                while True:
                    block = f.read(1 << 16)
                    if not block:
                        break
                    self.wfile.write(block)


def main():
    parser = argparse.ArgumentParser(description='Serves the web version of CityStrike.')
    parser.add_argument('--host', default='127.0.0.1',
                        help='address to listen on (default 127.0.0.1; 0.0.0.0 for every network)')
    parser.add_argument('--port', type=int, default=int(os.environ.get('CITYSTRIKE_WEB_PORT', '8080')),
                        help='port (default $CITYSTRIKE_WEB_PORT or 8080; 0 picks a free one)')
    parser.add_argument('dir', help='the page folder, e.g. build-web/page')
    args = parser.parse_args()
    if not 0 <= args.port <= 65535:
        parser.error(f'--port {args.port}: not a port number (0 to 65535)')
    if not os.path.isfile(os.path.join(args.dir, PAGE)):
        parser.error(f'{args.dir} holds no {PAGE} (build it with scripts/web/build --target citystrike_page)')
    Handler.root = args.dir
    server_class = http.server.ThreadingHTTPServer
    if ':' in args.host:
        server_class = type('Server6', (server_class,), {'address_family': socket.AF_INET6})
    try:
        server = server_class((args.host, args.port), Handler)
    except OSError as e:
        sys.exit(f'serve: cannot listen on {args.host}:{args.port}: {e.strerror}')
    host, port = server.server_address[:2]
    shown = host if ':' not in host else '[%s]' % host
    print(f'serve: http://{shown}:{port}/{PAGE} (Ctrl+C stops)', flush=True)
    if host not in ('127.0.0.1', '::1', 'localhost'):
        print('serve: open to the network: anyone who can reach this machine can load the page', flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == '__main__':
    main()
