#!/usr/bin/env python3
"""Draws the account page's small icons (favourite stars, list arrows, data-category glyphs) as PNG files at
two pixels per point. Run from the repository root: python3 scripts/art/account_icons.py"""
import math

from category_glyphs import glyphs
from pngdraw import line, outline, png, poly, render, star_points

OUT = "Kestrova/BundleResources/Images/"


WHITE = (255, 255, 255)
GOLD = (255, 196, 0)
BLUE = (55, 106, 251)
GREY = (74, 74, 74)

star = star_points(0.5, 0.54, 0.44, 0.19)
png(OUT + "star@2x.png", 48, 48, render(48, [outline(star, 0.08)], WHITE))
png(OUT + "starActive@2x.png", 48, 48, render(48, [poly(star)], GOLD))
png(OUT + "upArrow@2x.png", 24, 24, render(24, [line(0.2, 0.65, 0.5, 0.35, 0.14), line(0.5, 0.35, 0.8, 0.65, 0.14)], BLUE))
png(OUT + "downArrow@2x.png", 24, 24, render(24, [line(0.2, 0.35, 0.5, 0.65, 0.14), line(0.5, 0.65, 0.8, 0.35, 0.14)], BLUE))

for name, shapes in glyphs.items():
    png(OUT + name + "_Enabled@2x.png", 56, 56, render(56, shapes, GREY))
