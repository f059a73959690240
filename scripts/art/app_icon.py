"""The desktop icon in the hicolor sizes: the footprint sphere (a ring with its meridian and equator, and a few
account markers on it) in white on a rounded square of the app's dark blue. Writes
Platform/Desktop/icons/<size>.png."""
import math
import os

from pngdraw import png

SIZES = [16, 24, 32, 48, 64, 128, 256, 512]
BACKGROUND = (20, 36, 92)
INK = (255, 255, 255)
MARKER = (86, 214, 196)


def rounded_square(u, v, r=0.2, inset=0.03):
    x, y = min(max(u, inset + r), 1 - inset - r), min(max(v, inset + r), 1 - inset - r)
    return inset <= u <= 1 - inset and inset <= v <= 1 - inset and math.hypot(u - x, v - y) <= r


def sphere(u, v, size):
    # Lines a little heavier at the small sizes so they survive.
    w = max(0.045, 1.6 / size)
    d = math.hypot(u - 0.5, v - 0.5)
    if abs(d - 0.3) <= w / 2:
        return True
    # The equator and a meridian as ellipses seen at a tilt.
    for rx, ry in ((0.3, 0.1), (0.12, 0.3)):
        e = math.hypot((u - 0.5) / rx, (v - 0.5) / ry)
        if abs(e - 1) * min(rx, ry) <= w / 2 and d <= 0.3:
            return True
    return False


MARKERS = [(0.5 + 0.3 * math.cos(a), 0.5 + 0.1 * math.sin(a)) for a in (0.6, 2.4, 4.2)] + [(0.62, 0.29)]


def marker(u, v):
    return any(math.hypot(u - x, v - y) <= 0.055 for x, y in MARKERS)


def draw(size):
    n = 4
    pixels = []
    for y in range(size):
        for x in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(n):
                for sx in range(n):
                    u, v = (x + (sx + 0.5) / n) / size, (y + (sy + 0.5) / n) / size
                    if not rounded_square(u, v):
                        continue
                    colour = MARKER if marker(u, v) else INK if sphere(u, v, size) else BACKGROUND
                    for i in range(3):
                        acc[i] += colour[i]
                    acc[3] += 1
            covered = acc[3]
            if covered == 0:
                pixels += [0, 0, 0, 0]
            else:
                pixels += [round(acc[i] / covered) for i in range(3)] + [round(255 * covered / (n * n))]
    return pixels


if __name__ == "__main__":
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "Platform", "Desktop", "icons")
    os.makedirs(out, exist_ok=True)
    for size in SIZES:
        png(os.path.join(out, f"{size}.png"), size, size, draw(size))
