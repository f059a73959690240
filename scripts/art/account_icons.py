#!/usr/bin/env python3
"""Draws the account page's small icons (favourite stars, list arrows, data-category glyphs) as PNG files at
two pixels per point. Run from the repository root: python3 scripts/art/account_icons.py"""
import math

from drawing import disc, line, outline, png, poly, rect, render, ring, star_points

OUT = "Kestrova/BundleResources/Images/"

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
