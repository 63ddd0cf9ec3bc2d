#!/usr/bin/env python3
"""Draws the main frame's toolbar strips and the program icon, writes frame_bitmaps.cpp.

The small strip (bitmap 128) holds 16 x 15 images, the large one (bitmap 108) the
same drawings at 32 x 30, in the order of the toolbars' buttons. Background 'g' is
the button face, which the toolbars show as transparent.

    python3 resources/karatool/make_frame_bitmaps.py > resources/karatool/frame_bitmaps.cpp
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_tool_bitmaps import write_bitmap_source  # noqa: E402

W, H = 16, 15

PALETTE = {
    'g': 'C0C0C0',  # button face (transparent)
    '#': '202020',  # outlines
    'w': 'FFFFFF',
    'l': 'E0E0E0',  # light face
    'm': 'A0A0A0',  # mid face
    'b': '2060C0',  # highlighted face, help
    'c': '70A0E0',  # light blue
    'd': '10408A',  # dark blue
    'y': 'F0C040',  # folder
    'o': 'C09020',  # folder edge
    'r': 'C02020',  # ring gold/red accent
    'k': 'D4A017',  # gold
    'h': 'F8E08A',  # gold highlight
}


class Image:
    def __init__(self, w=W, h=H, bg='g'):
        self.w, self.h = w, h
        self.px = [[bg] * w for _ in range(h)]

    def put(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def rect(self, x0, y0, x1, y1, fill=None, line='#'):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                edge = x in (x0, x1) or y in (y0, y1)
                if edge and line:
                    self.put(x, y, line)
                elif not edge and fill:
                    self.put(x, y, fill)

    def line(self, x0, y0, x1, y1, c='#'):
        n = max(abs(x1 - x0), abs(y1 - y0))
        for i in range(n + 1):
            t = i / n if n else 0
            self.put(round(x0 + (x1 - x0) * t), round(y0 + (y1 - y0) * t), c)

    def polygon(self, pts, fill, line='#'):
        def inside(px, py):
            hit = False
            for i in range(len(pts)):
                (x0, y0), (x1, y1) = pts[i], pts[(i + 1) % len(pts)]
                if (y0 > py) != (y1 > py) and px < x0 + (py - y0) * (x1 - x0) / (y1 - y0):
                    hit = not hit
            return hit
        for y in range(self.h):
            for x in range(self.w):
                if inside(x + 0.5, y + 0.5):
                    self.put(x, y, fill)
        if line:
            for i in range(len(pts)):
                (x0, y0), (x1, y1) = pts[i], pts[(i + 1) % len(pts)]
                self.line(round(x0), round(y0), round(x1), round(y1), line)

    def circle(self, cx, cy, r, fill=None, line='#'):
        for y in range(self.h):
            for x in range(self.w):
                d = ((x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2) ** 0.5
                if fill and d <= r - 0.5:
                    self.put(x, y, fill)
                elif line and r - 0.5 < d <= r + 0.5:
                    self.put(x, y, line)

    def text(self, rows, x0, y0, c):
        for dy, row in enumerate(rows):
            for dx, ch in enumerate(row):
                if ch == '#':
                    self.put(x0 + dx, y0 + dy, c)


def new_file():
    im = Image()
    im.polygon([(3, 1), (10, 1), (13, 4), (13, 14), (3, 14)], 'w')
    im.line(10, 1, 10, 4)
    im.line(10, 4, 13, 4)
    return im


def open_file():
    im = Image()
    im.polygon([(1, 3), (6, 3), (7, 5), (13, 5), (13, 13), (1, 13)], 'o')
    im.polygon([(3, 7), (15, 7), (13, 13), (1, 13)], 'y')
    return im


def save_file():
    im = Image()
    im.rect(1, 1, 14, 13, 'b')
    im.rect(4, 1, 11, 6, 'w')
    im.rect(4, 9, 11, 13, 'l')
    im.line(9, 2, 9, 5, 'd')
    return im


def print_file():
    im = Image()
    im.rect(4, 1, 11, 6, 'w')
    im.rect(1, 5, 14, 11, 'm')
    im.rect(4, 9, 11, 14, 'w')
    im.line(6, 11, 9, 11)
    im.put(12, 7, 'b')
    return im


def magnifier(im):
    im.circle(6, 6, 4.5, 'w')
    im.line(10, 10, 14, 14)
    im.line(10, 11, 13, 14)
    im.line(11, 10, 14, 13)
    return im


def zoom_all():
    im = magnifier(Image())
    for (x, y, dx, dy) in ((4, 4, 1, 1), (8, 4, -1, 1), (4, 8, 1, -1), (8, 8, -1, -1)):
        im.put(x, y, 'b')
        im.put(x + dx, y, 'b')
        im.put(x, y + dy, 'b')
    return im


def zoom_in():
    im = magnifier(Image())
    im.line(4, 6, 8, 6, 'b')
    im.line(6, 4, 6, 8, 'b')
    return im


def zoom_out():
    im = magnifier(Image())
    im.line(4, 6, 8, 6, 'b')
    return im


def zoom_window():
    im = magnifier(Image())
    for x in (4, 6, 8):
        im.put(x, 4, 'b')
        im.put(x, 8, 'b')
    im.put(4, 6, 'b')
    im.put(8, 6, 'b')
    return im


def zoom_previous():
    im = magnifier(Image())
    im.line(4, 6, 8, 6, 'b')
    im.line(4, 6, 6, 4, 'b')
    im.line(4, 6, 6, 8, 'b')
    return im


# An oblique cube: front square, top and right faces.
FRONT = [(1, 5), (10, 5), (10, 14), (1, 14)]
TOP = [(1, 5), (5, 1), (14, 1), (10, 5)]
RIGHT = [(10, 5), (14, 1), (14, 10), (10, 14)]


def cube(front, top, right):
    im = Image()
    im.polygon(FRONT, front)
    im.polygon(TOP, top)
    im.polygon(RIGHT, right)
    return im


def help_mark(rows):
    im = Image()
    im.circle(7.5, 7.5, 6.5, 'b', 'd')
    im.text(rows, 6, 3, 'w')
    return im


QUESTION = ["###.", "#..#", "...#", "..#.", ".#..", "....", ".#.."]
INFO = [".#.", "...", "##.", ".#.", ".#.", ".#.", "###"]

SMALL = [new_file, zoom_all, zoom_in, zoom_out,
         lambda: cube('l', 'b', 'm'), lambda: cube('b', 'l', 'm'), lambda: cube('l', 'm', 'b'),
         lambda: cube('c', 'b', 'd'), lambda: help_mark(QUESTION)]
LARGE = [new_file, open_file, save_file, print_file, zoom_all, zoom_window, zoom_in, zoom_out,
         zoom_previous, lambda: cube('l', 'b', 'm'), lambda: cube('b', 'l', 'm'),
         lambda: cube('l', 'm', 'b'), lambda: cube('c', 'b', 'd'), lambda: help_mark(INFO)]


def strip(images, scale):
    rows = []
    for y in range(H * scale):
        row = ''
        for im in images:
            row += ''.join(im.px[y // scale][x // scale] for x in range(W * scale))
        rows.append(row)
    return rows


def icon():
    """The program icon, 32 x 32: a gold ring seen at a slant on a blue tile."""
    im = Image(32, 32, 'g')
    im.rect(0, 0, 31, 31, 'd', 'd')
    for y in range(32):
        for x in range(32):
            u, v = (x + 0.5 - 16) / 12.5, (y + 0.5 - 17) / 8.0
            d = u * u + v * v
            if 0.50 <= d <= 1.0:
                im.put(x, y, 'h' if v < -0.2 else 'k')
            elif 1.0 < d <= 1.15 or 0.42 <= d < 0.50:
                im.put(x, y, 'o')
    return im.px


def main():
    small = strip([f() for f in SMALL], 1)
    large = strip([f() for f in LARGE], 2)
    write_bitmap_source(
        ['Bitmaps of the main frame: the toolbar strips and the program icon.',
         'Written by make_frame_bitmaps.py; draw changes there.'],
        ['app/karatool/karatool_ids.h', 'resources/karatool/resources.h'], PALETTE,
        [('kSmall', None, small), ('kLarge', None, large), ('kIcon', None, [''.join(r) for r in icon()])],
        [('kSmallToolbarBitmap', W * len(SMALL), H, 'kSmall'),
         ('kLargeToolbarBitmap', W * 2 * len(LARGE), H * 2, 'kLarge'),
         ('kProgramIconBitmap', 32, 32, 'kIcon')],
        'frame_bitmap_table')

main()
