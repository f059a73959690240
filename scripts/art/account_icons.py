#!/usr/bin/env python3
"""Draws the account page's small icons (favourite stars, list arrows, data-category glyphs) as PNG files at
two pixels per point. Run from the repository root: python3 scripts/art/account_icons.py"""
import math
import struct
import zlib

OUT = "Kestrova/BundleResources/Images/"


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


WHITE = (255, 255, 255)
GOLD = (255, 196, 0)
BLUE = (55, 106, 251)
GREY = (74, 74, 74)
S = 0.07  # stroke of the category glyphs

star = star_points(0.5, 0.54, 0.44, 0.19)
png(OUT + "star@2x.png", 48, 48, render(48, [outline(star, 0.08)], WHITE))
png(OUT + "starActive@2x.png", 48, 48, render(48, [poly(star)], GOLD))
png(OUT + "upArrow@2x.png", 24, 24, render(24, [line(0.2, 0.65, 0.5, 0.35, 0.14), line(0.5, 0.35, 0.8, 0.65, 0.14)], BLUE))
png(OUT + "downArrow@2x.png", 24, 24, render(24, [line(0.2, 0.35, 0.5, 0.65, 0.14), line(0.5, 0.65, 0.8, 0.35, 0.14)], BLUE))

glyphs = {
    # a card with its stripe
    "Financial": [rect(0.12, 0.25, 0.88, 0.75, S), line(0.12, 0.4, 0.88, 0.4, S), line(0.22, 0.62, 0.42, 0.62, S)],
    # a person in a circle
    "Account": [ring(0.5, 0.5, 0.4, S), ring(0.5, 0.4, 0.13, S), line(0.28, 0.76, 0.72, 0.76, S),
                lambda u, v: abs(math.hypot(u - 0.5, v - 0.82) - 0.24) <= S / 2 and v < 0.8],
    # a cross
    "Medical": [outline([(0.38, 0.12), (0.62, 0.12), (0.62, 0.38), (0.88, 0.38), (0.88, 0.62), (0.62, 0.62),
                         (0.62, 0.88), (0.38, 0.88), (0.38, 0.62), (0.12, 0.62), (0.12, 0.38), (0.38, 0.38)], S)],
    # a phone
    "Device": [rect(0.3, 0.1, 0.7, 0.9, S), line(0.45, 0.78, 0.55, 0.78, S)],
    # a globe
    "Online": [ring(0.5, 0.5, 0.4, S), line(0.1, 0.5, 0.9, 0.5, S),
               lambda u, v: abs(math.hypot((u - 0.5) / 0.45, (v - 0.5)) - 0.4) <= S / 2 / 0.9],
    # two people
    "Social": [ring(0.36, 0.38, 0.12, S), ring(0.66, 0.42, 0.1, S),
               lambda u, v: abs(math.hypot(u - 0.36, v - 0.84) - 0.24) <= S / 2 and v < 0.82,
               lambda u, v: abs(math.hypot(u - 0.68, v - 0.84) - 0.2) <= S / 2 and v < 0.82 and u > 0.6],
    # an identity card
    "Personal": [rect(0.1, 0.25, 0.9, 0.75, S), ring(0.32, 0.46, 0.08, S), line(0.22, 0.64, 0.42, 0.64, S),
                 line(0.55, 0.42, 0.8, 0.42, S), line(0.55, 0.56, 0.8, 0.56, S)],
    # an envelope
    "Contact": [rect(0.12, 0.25, 0.88, 0.75, S), line(0.12, 0.25, 0.5, 0.52, S), line(0.5, 0.52, 0.88, 0.25, S)],
    # a heart
    "Lifestyle": [outline([(0.5, 0.85)] + [(0.5 + 0.4 * math.sin(t) ** 3,
                                             0.5 - 0.32 * math.cos(t) + 0.12 * math.cos(2 * t) + 0.05 * math.cos(3 * t)
                                             + 0.02 * math.cos(4 * t))
                                            for t in [i * 2 * math.pi / 48 for i in range(1, 48)]], S)],
    # three dots
    "Other": [disc(0.22, 0.5, 0.08), disc(0.5, 0.5, 0.08), disc(0.78, 0.5, 0.08)],
}
for name, shapes in glyphs.items():
    png(OUT + name + "_Enabled@2x.png", 56, 56, render(56, shapes, GREY))
