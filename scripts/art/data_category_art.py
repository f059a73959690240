#!/usr/bin/env python3
"""Draws the data category page's pictures (each category's glyph in a ring, for the blue header), the account
rows' orbs and the privacy-policy page's reload icon, as PNG files at two pixels per point. Run from the
repository root: python3 scripts/art/data_category_art.py"""
import math

from category_glyphs import glyphs
from pngdraw import disc, png, poly, render, ring

OUT = "Kestrova/BundleResources/Images/"
WHITE = (255, 255, 255)


def layers(size, *parts):
    """Each part is (shapes, colour, opacity); later parts are drawn over earlier ones."""
    out = [0] * (size * size * 4)
    for shapes, color, opacity in parts:
        top = render(size, shapes, color)
        for i in range(0, len(out), 4):
            a = top[i + 3] / 255 * opacity
            if a == 0:
                continue
            b = out[i + 3] / 255
            alpha = a + b * (1 - a)
            for c in range(3):
                out[i + c] = round((top[i + c] * a + out[i + c] * b * (1 - a)) / alpha)
            out[i + 3] = round(alpha * 255)
    return out


def scaled(shape, scale):
    """The shape shrunk about the centre of the unit square."""
    return lambda u, v: shape(0.5 + (u - 0.5) / scale, 0.5 + (v - 0.5) / scale)


# The header pictures: a soft disc and a ring around the category's glyph, all in white.
for name, shapes in glyphs.items():
    png(OUT + name + "_Highlighteds@2x.png", 128, 128,
        layers(128, ([disc(0.5, 0.5, 0.48)], WHITE, 0.14), ([ring(0.5, 0.5, 0.46, 0.025)], WHITE, 0.9),
               ([scaled(s, 0.5) for s in shapes], WHITE, 1.0)))

# The account rows' orbs: a breached account's in red, any other's in the app's pale blue, and the blue "+n" one.
png(OUT + "orbViewBreach@2x.png", 80, 80,
    layers(80, ([disc(0.5, 0.5, 0.48)], (253, 237, 239), 1.0), ([ring(0.5, 0.5, 0.46, 0.05)], (208, 2, 27), 1.0)))
png(OUT + "orbAccountOnWhiteBg@2x.png", 80, 80,
    layers(80, ([disc(0.5, 0.5, 0.48)], (234, 240, 252), 1.0), ([ring(0.5, 0.5, 0.46, 0.04)], (190, 206, 236), 1.0)))
png(OUT + "orbViewAll@2x.png", 80, 80, layers(80, ([disc(0.5, 0.5, 0.48)], (55, 106, 251), 1.0)))


# The reload icon: an open circle turning clockwise, its arrowhead at the top right.
def arc(cx, cy, r, width, gap_from, gap_to):
    def inside(u, v):
        if abs(math.hypot(u - cx, v - cy) - r) > width / 2:
            return False
        angle = math.degrees(math.atan2(v - cy, u - cx)) % 360
        return not gap_from <= angle <= gap_to
    return inside


tip = math.radians(300)
head = [(0.5 + 0.3 * math.cos(tip) + 0.16, 0.5 + 0.3 * math.sin(tip) + 0.01),
        (0.5 + 0.3 * math.cos(tip) - 0.06, 0.5 + 0.3 * math.sin(tip) - 0.12),
        (0.5 + 0.3 * math.cos(tip) - 0.04, 0.5 + 0.3 * math.sin(tip) + 0.16)]
png(OUT + "reloadIcon@2x.png", 44, 44, render(44, [arc(0.5, 0.5, 0.3, 0.09, 275, 315), poly(head)], WHITE))
