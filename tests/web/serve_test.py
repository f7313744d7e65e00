#!/usr/bin/env python3
"""The page server (scripts/web/serve.py) on a small folder: which copy it sends for which
Accept-Encoding, its types and cache headers, revalidation, and nothing outside the folder."""
import gzip
import http.client
import os
import sys
import tempfile
import threading
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), '..', '..', 'scripts', 'web'))
import serve  # noqa: E402


class ServeTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        base = cls.tmp.name
        root = os.path.join(base, 'page')
        os.mkdir(root)
        cls.files = {}

        def put(name, data, age=0):
            path = os.path.join(root, name)
            with open(path, 'wb') as f:
                f.write(data)
            if age:
                t = time.time() - age
                os.utime(path, (t, t))
            return path

        put('citystrike.html', b'<html>page</html>', age=60)
        put('citystrike.html.gz', gzip.compress(b'<html>page</html>'))
        put('citystrike.html.br', b'brotli bytes')
        put('citystrike.wasm', b'\0asm' + b'x' * 100, age=60)
        put('citystrike.wasm.gz', gzip.compress(b'\0asm' + b'x' * 100))
        # A copy older than its file is left over from an earlier build: never sent.
        put('citystrike.data.gz', b'stale', age=120)
        put('citystrike.data', b'fresh data', age=60)
        put('icon-192.png', b'\x89PNG')
        with open(os.path.join(base, 'secret.txt'), 'w') as f:
            f.write('outside')
        os.symlink(os.path.join(base, 'secret.txt'), os.path.join(root, 'link.txt'))

        serve.Handler.root = root
        os.environ['CITYSTRIKE_WEB_QUIET'] = '1'
        cls.server = serve.http.server.ThreadingHTTPServer(('127.0.0.1', 0), serve.Handler)
        threading.Thread(target=cls.server.serve_forever, daemon=True).start()

    @classmethod
    def tearDownClass(cls):
        cls.server.shutdown()
        cls.server.server_close()
        cls.tmp.cleanup()

    def get(self, path, headers=None, method='GET'):
        c = http.client.HTTPConnection('127.0.0.1', self.server.server_address[1], timeout=10)
        c.request(method, path, headers=headers or {})
        r = c.getresponse()
        body = r.read()
        c.close()
        return r, body

    def test_picks_the_copy_the_browser_accepts(self):
        cases = [
            # path, Accept-Encoding, Content-Encoding sent, Content-Type, body starts with
            ('/citystrike.html', 'gzip, deflate, br', 'br', 'text/html; charset=utf-8', b'brotli'),
            ('/citystrike.html', 'gzip', 'gzip', 'text/html; charset=utf-8', b'\x1f\x8b'),
            ('/citystrike.html', 'br;q=0, gzip;q=0.5', 'gzip', 'text/html; charset=utf-8', b'\x1f\x8b'),
            ('/citystrike.html', '*;q=0.1, br;q=0', 'gzip', 'text/html; charset=utf-8', b'\x1f\x8b'),
            ('/citystrike.html', '', None, 'text/html; charset=utf-8', b'<html>'),
            ('/citystrike.html', 'identity', None, 'text/html; charset=utf-8', b'<html>'),
            ('/', 'gzip', 'gzip', 'text/html; charset=utf-8', b'\x1f\x8b'),
            ('/citystrike.wasm', 'gzip, br', 'gzip', 'application/wasm', b'\x1f\x8b'),
            ('/citystrike.wasm?v=2', 'gzip', 'gzip', 'application/wasm', b'\x1f\x8b'),
            ('/citystrike.data', 'gzip', None, 'application/octet-stream', b'fresh'),
            ('/icon-192.png', 'gzip', None, 'image/png', b'\x89PNG'),
        ]
        for path, accept, encoding, kind, start in cases:
            with self.subTest(path=path, accept=accept):
                r, body = self.get(path, {'Accept-Encoding': accept})
                self.assertEqual(r.status, 200)
                self.assertEqual(r.getheader('Content-Encoding'), encoding)
                self.assertEqual(r.getheader('Content-Type'), kind)
                self.assertEqual(r.getheader('Content-Length'), str(len(body)))
                self.assertEqual(r.getheader('Cache-Control'), 'no-cache')
                self.assertEqual(r.getheader('Vary'), 'Accept-Encoding')
                self.assertTrue(body.startswith(start), body[:10])

    def test_an_unchanged_file_is_revalidated_without_a_body(self):
        r, _ = self.get('/citystrike.wasm', {'Accept-Encoding': 'gzip'})
        tag = r.getheader('ETag')
        self.assertTrue(tag and tag.startswith('"'))
        plain, _ = self.get('/citystrike.wasm')
        self.assertNotEqual(plain.getheader('ETag'), tag, 'each copy has its own tag')
        again, body = self.get('/citystrike.wasm', {'Accept-Encoding': 'gzip', 'If-None-Match': tag})
        self.assertEqual((again.status, body), (304, b''))
        other, body = self.get('/citystrike.wasm', {'Accept-Encoding': 'gzip', 'If-None-Match': '"old"'})
        self.assertEqual(other.status, 200)
        head, body = self.get('/citystrike.wasm', {'Accept-Encoding': 'gzip'}, method='HEAD')
        self.assertEqual((head.status, body, head.getheader('ETag')), (200, b'', tag))

    def test_nothing_outside_the_folder(self):
        for path in ['/../secret.txt', '/%2e%2e/secret.txt', '/..%2fsecret.txt', '/link.txt', '/missing.js',
                     '/citystrike.html%00.png', '/..\\secret.txt', '//etc/passwd']:
            with self.subTest(path=path):
                r, body = self.get(path)
                self.assertEqual(r.status, 404)
                self.assertNotIn(b'outside', body)


if __name__ == '__main__':
    unittest.main()
