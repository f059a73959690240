#!/usr/bin/env python3
"""Draws the learning center's track icons (an orb, a lock, a bell) as PNG files at two pixels per point.
Run from the repository root: python3 scripts/art/track_icons.py"""
import math

from pngdraw import disc, line, outline, png, render, ring

OUT = "Kestrova/BundleResources/Images/"
BLUE = (0, 51, 160)
S = 0.06  # stroke
SIZE = 88  # 44 points

orb = [ring(0.5, 0.5, 0.4, S),
       lambda u, v: abs(math.hypot((u - 0.5) / 1.0, (v - 0.5) / 0.35) - 0.4) <= S / 2 / 0.6,
       lambda u, v: abs(math.hypot((u - 0.5) / 0.4, (v - 0.5)) - 0.4) <= S / 2 / 0.7,
       disc(0.66, 0.32, 0.06)]

lock = [outline([(0.24, 0.46), (0.76, 0.46), (0.76, 0.86), (0.24, 0.86)], S),
        lambda u, v: abs(math.hypot(u - 0.5, v - 0.34) - 0.17) <= S / 2 and v <= 0.34,
        line(0.33, 0.34, 0.33, 0.46, S), line(0.67, 0.34, 0.67, 0.46, S),
        disc(0.5, 0.62, 0.05), line(0.5, 0.62, 0.5, 0.74, S * 0.8)]

bell_outline = ([(0.18, 0.74)]
                + [(0.5 + 0.24 * math.cos(t), 0.42 - 0.24 * math.sin(t)) for t in [math.pi * i / 24 for i in range(24, -1, -1)]]
                + [(0.82, 0.74)])
bell_outline = [(0.18, 0.74), (0.26, 0.64)] + bell_outline[1:-1] + [(0.74, 0.64), (0.82, 0.74)]
bell = [outline(bell_outline, S), line(0.5, 0.12, 0.5, 0.18, S),
        lambda u, v: abs(math.hypot(u - 0.5, v - 0.78) - 0.08) <= S / 2 and v >= 0.78]

for name, shapes in {"trackOrb": orb, "trackLock": lock, "trackBell": bell}.items():
    png(OUT + name + "@2x.png", SIZE, SIZE, render(SIZE, shapes, BLUE))
