"""What the content generators share: where they write, and the mark they leave in each JSON file.

Each generator reads from assets/ and writes there too, unless CITYSTRIKE_GENERATE_INTO names
another folder: tests/tools/check_generated.py writes into a temporary one and compares, so a
committed file that its generator would now write differently fails the tests.
"""
import os
import re
import struct

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
ASSETS = os.path.join(ROOT, "assets")


def assets_out():
    """The folder that stands for assets/ when writing."""
    return os.environ.get("CITYSTRIKE_GENERATE_INTO") or ASSETS


def write_bmp(rel, width, height, pixel):
    """A 32-bit BMP with alpha at `rel` under the output folder; pixel(x, y) gives (r, g, b, a)
    with y counted from the top. The page packs it as a PNG."""
    rows = []
    for y in range(height - 1, -1, -1):  # bottom-up rows
        row = bytearray()
        for x in range(width):
            r, g, b, a = pixel(x, y)
            row += bytes((b, g, r, a))
        rows.append(bytes(row))
    data = b"".join(rows)
    header_size = 14 + 108
    path = os.path.join(assets_out(), rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(b"BM" + struct.pack("<IHHI", header_size + len(data), 0, 0, header_size))
        f.write(struct.pack("<IiiHHIIiiII", 108, width, height, 1, 32, 3, len(data), 2835, 2835, 0, 0))
        f.write(struct.pack("<IIII", 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000))
        f.write(b"BGRs" + bytes(36) + bytes(12))
        f.write(data)


def coverage(distance):
    """How much of a pixel a shape covers, from the signed distance (in pixels) of the pixel's
    centre to the shape's edge, negative inside: a one-pixel ramp, so edges drawn with it are
    smooth rather than stepped."""
    return min(1.0, max(0.0, 0.5 - distance))


def mark(data, tool):
    """A JSON object with "generated_by" first: the tool to run again instead of editing the file."""
    if not isinstance(data, dict):
        return data
    return {"generated_by": "tools/" + os.path.basename(tool), **{k: v for k, v in data.items() if k != "generated_by"}}


def cpp_table(source, name):
    """The numbers of the constexpr table `name` in a C++ file under src/: a list of rows (each
    a flat list of numbers) for a table of braced rows, or one flat list. The game's code holds
    the table; a generator that lays content out around it reads it from there."""
    path = os.path.join(ROOT, "src", source)
    text = open(path).read()
    m = re.search(r"\b" + re.escape(name) + r"\s*\{", text)
    if not m:
        raise SystemExit(f"{path}: no table named {name}")
    depth, start = 0, m.end() - 1
    for end in range(start, len(text)):
        depth += {"{": 1, "}": -1}.get(text[end], 0)
        if depth == 0:
            break
    body = re.sub(r"//[^\n]*", "", text[start + 1:end])

    def numbers(chunk):
        return [float(n) if re.search(r"[.e]", n) else int(n)
                for n in re.findall(r"[-+]?(?:\d+\.\d*|\.\d+|\d+)(?:e[-+]?\d+)?", chunk.replace("f", " "))]

    # Braced rows: each top-level group of the (possibly doubly braced) body is a row.
    inner = body.strip()
    if inner.startswith("{") and inner.endswith("}") and inner.count("{") > 1 and re.match(r"\{\s*\{", inner):
        inner = inner[1:-1]
    if "{" not in inner:
        return numbers(inner)
    rows, depth, row_start = [], 0, None
    for i, c in enumerate(inner):
        if c == "{":
            if depth == 0:
                row_start = i
            depth += 1
        elif c == "}":
            depth -= 1
            if depth == 0:
                rows.append(numbers(inner[row_start:i + 1]))
    return rows
