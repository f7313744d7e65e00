#!/usr/bin/env python3
"""The page's sprite packing (scripts/web/pack_assets.py): a BMP comes out as a PNG with the same
pixels, opaque where the BMP has no alpha, and a broken BMP is refused naming the file."""
import os
import struct
import sys
import tempfile
import unittest
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(__file__), '..', '..', 'scripts', 'web'))
import pack_assets  # noqa: E402


def bmp(width, height, pixels, bits, masks=None, top_down=False):
    """A BMP of `pixels` (rows top first of (r, g, b, a)); 24 bits drop alpha, masks mean BI_BITFIELDS."""
    step = bits // 8
    stride = (width * step + 3) & ~3
    rows = []
    for row in pixels:
        out = bytearray()
        for r, g, b, a in row:
            if masks:
                value = 0
                for mask, v in zip(masks, (r, g, b, a)):
                    value |= (v << ((mask & -mask).bit_length() - 1)) & mask
                out += value.to_bytes(4, 'little')
            else:
                out += bytes((b, g, r) + ((a,) if bits == 32 else ()))
        rows.append(bytes(out) + b'\0' * (stride - len(out)))
    if not top_down:
        rows.reverse()
    extra = struct.pack('<IIII', *masks) if masks else b''
    offset = 14 + 40 + len(extra)
    header = struct.pack('<iiHHIIiiII', width, -height if top_down else height, 1, bits, 3 if masks else 0,
                         stride * height, 2835, 2835, 0, 0)
    body = struct.pack('<I', 40) + header + extra + b''.join(rows)
    return b'BM' + struct.pack('<IHHI', 14 + len(body), 0, 0, offset) + body


def decode_png(png):
    """(width, height, rows of (r, g, b, a)) of an 8-bit RGB or RGBA PNG, every filter undone."""
    assert png[:8] == b'\x89PNG\r\n\x1a\n'
    at, data = 8, b''
    while at < len(png):
        length, kind = struct.unpack_from('>I4s', png, at)
        body = png[at + 8:at + 8 + length]
        if kind == b'IHDR':
            width, height, depth, colour = struct.unpack_from('>IIBB', body)
            assert depth == 8 and colour in (2, 6)
            bpp = 4 if colour == 6 else 3
        elif kind == b'IDAT':
            data += body
        at += 12 + length
    raw = zlib.decompress(data)
    stride = width * bpp
    prior, rows = bytearray(stride), []
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b, c = prior[i], prior[i - bpp] if i >= bpp else 0
            e = a + b - c
            paeth = a if abs(e - a) <= abs(e - b) and abs(e - a) <= abs(e - c) else b if abs(e - b) <= abs(e - c) else c
            line[i] = (line[i] + (0, a, b, (a + b) >> 1, paeth)[kind]) & 0xFF
        rows.append([tuple(line[x * bpp:x * bpp + 3]) + ((line[x * bpp + 3],) if bpp == 4 else (255,))
                     for x in range(width)])
        prior = line
    return width, height, rows, bpp


class PngFromBmpTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.addCleanup(self.tmp.cleanup)

    def pack(self, data):
        path = os.path.join(self.tmp.name, 'sprite.bmp')
        with open(path, 'wb') as f:
            f.write(data)
        return pack_assets.png_from_bmp(path)

    def test_pixels_survive_and_opaque_pictures_drop_alpha(self):
        # A smooth picture (the filters pay off) and a flat sprite with see-through parts.
        picture = [[(x * 9 % 256, y * 13 % 256, (x * y) % 256, 255) for x in range(23)] for y in range(17)]
        sprite = [[(255, 255, 255, 0 if (x + y) % 3 else 200) for x in range(9)] for y in range(5)]
        argb = (0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000)
        cases = [
            ('24 bits, bottom up', bmp(23, 17, picture, 24), picture, 3),
            ('24 bits, top down', bmp(23, 17, picture, 24, top_down=True), picture, 3),
            ('32 bits without masks: the fourth byte is no alpha',
             bmp(9, 5, sprite, 32), [[p[:3] + (255,) for p in row] for row in sprite], 3),
            ('32 bits with an alpha mask', bmp(9, 5, sprite, 32, masks=argb), sprite, 4),
            ('32 bits with masks, all opaque', bmp(23, 17, picture, 32, masks=argb), picture, 3),
        ]
        for name, data, expected, channels in cases:
            with self.subTest(name):
                width, height, rows, bpp = decode_png(self.pack(data))
                self.assertEqual((width, height, bpp), (len(expected[0]), len(expected), channels))
                self.assertEqual(rows, expected)

    def test_broken_files_are_refused_naming_the_file(self):
        good = bmp(4, 4, [[(1, 2, 3, 255)] * 4] * 4, 24)
        cases = [
            ('not a BMP', b'PNG' + good[3:]),
            ('pixels cut short', good[:-10]),
            ('8 bits', good[:28] + struct.pack('<H', 8) + good[30:]),
        ]
        for name, data in cases:
            with self.subTest(name), self.assertRaises(SystemExit) as e:
                self.pack(data)
            self.assertIn('sprite.bmp', str(e.exception))


if __name__ == '__main__':
    unittest.main()
