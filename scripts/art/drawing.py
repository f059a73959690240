"""Shared drawing helpers of the art scripts: shapes in a unit square, rendered with 4x4 supersampling into
RGBA pixels and written as PNG files."""
import math
import struct
import zlib


def png(path, w, h, pixels):
    raw = b"".join(b"\x00" + bytes(pixels[y * w * 4:(y + 1) * w * 4]) for y in range(h))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def seg(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy or 1)))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


def inside_poly(px, py, pts):
    c = False
    for i in range(len(pts)):
        (x1, y1), (x2, y2) = pts[i], pts[i - 1]
        if (y1 > py) != (y2 > py) and px < (x2 - x1) * (py - y1) / (y2 - y1) + x1:
            c = not c
    return c


def render(size, shapes, color):
    """shapes: functions (x, y) -> bool in a 0..1 unit square."""
    w = h = size
    px = []
    n = 4
    for y in range(h):
        for x in range(w):
            hit = 0
            for sy in range(n):
                for sx in range(n):
                    u, v = (x + (sx + 0.5) / n) / w, (y + (sy + 0.5) / n) / h
                    if any(s(u, v) for s in shapes):
                        hit += 1
            a = round(255 * hit / (n * n))
            px += [color[0], color[1], color[2], a]
    return px


def line(ax, ay, bx, by, width):
    return lambda u, v: seg(u, v, ax, ay, bx, by) <= width / 2


def ring(cx, cy, r, width):
    return lambda u, v: abs(math.hypot(u - cx, v - cy) - r) <= width / 2


def disc(cx, cy, r):
    return lambda u, v: math.hypot(u - cx, v - cy) <= r


def poly(pts):
    return lambda u, v: inside_poly(u, v, pts)


def outline(pts, width):
    return lambda u, v: any(seg(u, v, *pts[i - 1], *pts[i]) <= width / 2 for i in range(len(pts)))


def rect(x0, y0, x1, y1, width):
    return outline([(x0, y0), (x1, y0), (x1, y1), (x0, y1)], width)


def star_points(cx, cy, r_out, r_in):
    pts = []
    for i in range(10):
        r = r_out if i % 2 == 0 else r_in
        a = -math.pi / 2 + i * math.pi / 5
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts
