"""Draws the scan screen's loader animations, Kestrova/BundleResources/loaderScan1.gif to loaderScan5.gif: a radar
whose sweep turns a full circle in eight frames while the found accounts gather as dots (one to four), then a
pulsing green disc with a tick (five).

The loader is shown 200 points square; the frames are drawn at three pixels a point, so they stay sharp on the
densest screens (and are scaled down smoothly on the others). Needs ImageMagick's `convert`.

    python3 scripts/art/loader_scan.py [output folder]
"""
import math
import os
import subprocess
import sys
import tempfile

SCALE = 3  # pixels per point
SIDE = 200  # points
NAVY = "#101E69"
SKY = "#5FB7FF"
FAINT = "#344EA0"
GREEN = "#94D60A"
RED = "#FF064D"
ORANGE = "#FF8706"
WHITE = "#FFFFFF"
CENTRE = 100
FRAME_DELAY = 12  # hundredths of a second

# Dots found so far, in points: each loader shows its own and those of the loaders before it.
DOTS = [
    [(105.8, 27.8, GREEN), (38.4, 88.8, GREEN), (123.3, 130.4, RED), (63.4, 132.6, GREEN)],
    [(65.0, 33.0, GREEN), (124.0, 84.0, GREEN), (139.0, 114.0, GREEN), (86.0, 149.9, ORANGE)],
    [(31.9, 60.5, ORANGE), (113.1, 70.5, GREEN), (39.5, 124.4, RED), (116.0, 152.0, GREEN)],
    [(94.8, 64.6, RED), (143.4, 89.8, GREEN), (144.0, 136.9, GREEN), (60.5, 155.1, GREEN)],
]


def px(v):
    return f"{v * SCALE:.2f}"


def circle(cx, cy, r):
    return f"circle {px(cx)},{px(cy)} {px(cx + r)},{px(cy)}"


def ring(r, width, colour):
    return ["-fill", "none", "-stroke", colour, "-strokewidth", px(width), "-draw", circle(CENTRE, CENTRE, r)]


def disc(cx, cy, r, colour):
    return ["-stroke", "none", "-fill", colour, "-draw", circle(cx, cy, r)]


def sweep(start_degrees, width_degrees=60, r=82.5):
    # Angles clockwise from three o'clock, as on screen (y down).
    a0, a1 = math.radians(start_degrees), math.radians(start_degrees + width_degrees)
    x0, y0 = CENTRE + r * math.cos(a0), CENTRE + r * math.sin(a0)
    x1, y1 = CENTRE + r * math.cos(a1), CENTRE + r * math.sin(a1)
    path = (f"M {px(CENTRE)},{px(CENTRE)} L {px(x0)},{px(y0)} "
            f"A {px(r)},{px(r)} 0 0,1 {px(x1)},{px(y1)} Z")
    return ["-stroke", "none", "-fill", SKY, "-draw", f"path '{path}'"]


def radar_frame(frame, dots):
    args = ring(56, 2, FAINT) + ring(28, 2, FAINT) + ring(84, 3, SKY) + sweep(45 * frame)
    for x, y, colour in dots:
        args += disc(x, y, 5, colour)
    return args + disc(CENTRE, CENTRE, 6, WHITE)


def done_frame(frame):
    tick = f"polyline {px(70)},{px(101.5)} {px(91.5)},{px(122.5)} {px(132.5)},{px(80.5)}"
    return (ring(84, 3, SKY) + disc(CENTRE, CENTRE, 52 + frame % 4, GREEN)
            + ["-fill", "none", "-stroke", WHITE, "-strokewidth", px(12),
               "-draw", "stroke-linecap round stroke-linejoin round " + tick])


def draw(path, args):
    size = f"{SIDE * SCALE}x{SIDE * SCALE}"
    subprocess.run(["convert", "-size", size, f"xc:{NAVY}"] + args + [path], check=True)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "Kestrova",
                                                                "BundleResources")
    with tempfile.TemporaryDirectory() as tmp:
        for loader in range(1, 6):
            frames = []
            for frame in range(8):
                path = os.path.join(tmp, f"{loader}-{frame}.png")
                if loader < 5:
                    dots = [d for group in DOTS[:loader] for d in group]
                    draw(path, radar_frame(frame, dots))
                else:
                    draw(path, done_frame(frame))
                frames.append(path)
            target = os.path.join(out, f"loaderScan{loader}.gif")
            subprocess.run(["convert", "-delay", str(FRAME_DELAY), "-loop", "0"] + frames
                           + ["-colors", "64", "-layers", "Optimize", target], check=True)
            print(target)


if __name__ == "__main__":
    main()
