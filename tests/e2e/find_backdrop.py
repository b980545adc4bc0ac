#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 padbinder developers
# SPDX-License-Identifier: MIT
"""Finds the backdrop picture, drawn 1:1, in a screenshot.
Usage: find_backdrop.py SCREENSHOT.png BACKDROP.png
Prints "X Y" of the picture's top-left corner, or fails."""
import subprocess
import sys


def rgb(path):
    size = subprocess.run(["identify", "-format", "%w %h", path], check=True,
                          capture_output=True, text=True).stdout.split()
    raw = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], check=True,
                         capture_output=True).stdout
    return int(size[0]), int(size[1]), raw


sw, sh, shot = rgb(sys.argv[1])
pw, ph, picture = rgb(sys.argv[2])


def pixel(raw, width, x, y):
    i = 3 * (y * width + x)
    return raw[i:i + 3]


# Points of the picture no control covers: the vignette and the outline.
samples = [(x, y) for x in range(20, 250, 23) for y in range(140, 330, 19)] + \
          [(x, y) for x in range(15, 200, 29) for y in range(360, 500, 17)]
first = pixel(picture, pw, *samples[0])
for oy in range(0, sh - ph + 1):
    for ox in range(0, sw - pw + 1):
        if pixel(shot, sw, ox + samples[0][0], oy + samples[0][1]) != first:
            continue
        if all(pixel(shot, sw, ox + x, oy + y) == pixel(picture, pw, x, y) for x, y in samples):
            print(ox, oy)
            sys.exit(0)
print(f"FAIL: the backdrop is not in {sys.argv[1]}")
sys.exit(1)
