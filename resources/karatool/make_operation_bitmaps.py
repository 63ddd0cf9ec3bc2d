#!/usr/bin/env python3
"""Draws the pictures of the machining-operation dialogs and writes them as
operation_bitmaps.cpp, in the style of the tool pictures (make_tool_bitmaps.py):
120 x 88, material grey with a dark edge, the tool path and the dimensions blue,
with the letters of the dialogs' fields.

    python3 resources/karatool/make_operation_bitmaps.py > resources/karatool/operation_bitmaps.cpp
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_tool_bitmaps import FONT, H, W, Picture, write_bitmaps  # noqa: E402

FONT.update({  # 5 x 7 glyphs besides the tool pictures' own
    'S': [".####", "#....", "#....", ".###.", "....#", "....#", "####."],
    'O': [".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    'W': ["#...#", "#...#", "#...#", "#.#.#", "#.#.#", "##.##", "#...#"],
    'B': ["####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."],
    'X': ["#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"],
    'Z': ["#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"],
    'N': ["#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"],
    'Y': ["#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."],
})


class Drawing(Picture):
    def block(self, x0, y0, x1, y1):
        """Material: grey with a dark edge."""
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                edge = x in (x0, x1) or y in (y0, y1)
                self.put(x, y, '#' if edge else 's')

    def clear(self, x0, y0, x1, y1, c='.'):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.put(x, y, c)

    def path(self, points, c='b'):
        for (x0, y0), (x1, y1) in zip(points, points[1:]):
            self.line(x0, y0, x1, y1, c)

    def arc(self, cx, cy, r, a0, a1, c='b'):
        n = max(8, int(abs(a1 - a0) * r / 40))
        pts = [(cx + r * math.cos(math.radians(a0 + (a1 - a0) * i / n)),
                cy - r * math.sin(math.radians(a0 + (a1 - a0) * i / n))) for i in range(n + 1)]
        self.path(pts, c)

    def head_down(self, x, y):
        for k in (1, 2, 3):
            self.line(x - k, y - k, x + k, y - k)

    def head_up(self, x, y):
        for k in (1, 2, 3):
            self.line(x - k, y + k, x + k, y + k)

    def head_right(self, x, y):
        for k in (1, 2, 3):
            self.line(x - k, y - k, x - k, y + k)

    def head_left(self, x, y):
        for k in (1, 2, 3):
            self.line(x + k, y - k, x + k, y + k)

    def dashed(self, x0, y0, x1, y1, c='#'):
        n = int(max(abs(x1 - x0), abs(y1 - y0)))
        for i in range(n + 1):
            if (i // 3) % 2 == 0:
                t = i / max(n, 1)
                self.put(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, c)

    def label(self, x, y, text):
        for i, ch in enumerate(text):
            self.text(x + 6 * i, y, ch)


# Side views of a pocket: material from TOP down, the floor at FLOOR.
TOP, FLOOR = 30, 70


def pocket_side(p, left=8, right=112):
    """A pocket cut into the material, seen from the side."""
    p.block(left, TOP, right, 84)
    p.clear(left + 20, TOP, right - 20, FLOOR - 1)
    p.line(left + 20, TOP, left + 20, FLOOR, '#')
    p.line(right - 20, TOP, right - 20, FLOOR, '#')
    p.line(left + 20, FLOOR, right - 20, FLOOR, '#')


def entry(kind):
    p = Drawing()
    pocket_side(p)
    x = 60
    if kind == 'plunge':
        p.line(x, 6, x, FLOOR - 2)
        p.head_down(x, FLOOR - 2)
    elif kind == 'predrilled':
        p.clear(x - 4, FLOOR, x + 4, 80)
        p.line(x - 5, FLOOR, x - 5, 80, '#')
        p.line(x + 5, FLOOR, x + 5, 80, '#')
        p.line(x - 5, 80, x + 5, 80, '#')
        p.line(x, 6, x, 77)
        p.head_down(x, 77)
    elif kind == 'curved':
        r = 30
        p.line(x - r, 6, x - r, FLOOR - r)
        p.arc(x, FLOOR - r - 2, r, 180, 270)
        p.line(x, FLOOR - 2, x + 26, FLOOR - 2)
        p.head_right(x + 26, FLOOR - 2)
        p.line(x, FLOOR - r - 2, x - r * 0.7, FLOOR - r - 2 + r * 0.7, 'f')
        p.text(x - 12, FLOOR - r - 12, 'R')
    elif kind == 'straight':
        p.line(x - 30, 6, x - 30, TOP + 4)
        p.line(x - 30, TOP + 4, x + 20, FLOOR - 2)
        p.head_right(x + 24, FLOOR - 2)
        p.line(x + 20, FLOOR - 2, x + 24, FLOOR - 2)
        p.dashed(x - 30, TOP + 4, x + 20, TOP + 4, 'f')
        p.arc(x - 30, TOP + 4, 14, -36, 0)
        p.text(x - 8, TOP - 4, 'A')
    elif kind == 'helix':
        r, turns = 16, 3
        p.line(x - r, 6, x - r, TOP + 2)
        for i in range(turns * 16):
            a0, a1 = i / 16 * 2 * math.pi, (i + 1) / 16 * 2 * math.pi
            y0 = TOP + 2 + (FLOOR - TOP - 4) * i / (turns * 16)
            y1 = TOP + 2 + (FLOOR - TOP - 4) * (i + 1) / (turns * 16)
            c = 'b' if math.sin((a0 + a1) / 2) < 0 else 'f'
            p.line(x - r * math.cos(a0), y0, x - r * math.cos(a1), y1, c)
        p.dashed(x, 8, x, FLOOR, '#')
        p.arrow_h(x, x + r, 14)
        p.text(x + r + 3, 10, 'R')
        p.text(x - r - 10, TOP + 8, 'A')
    elif kind == 'open_side':
        # Top view: a pocket open on its right side, the tool entering outside.
        p.clear(0, 0, W - 1, H - 1)
        p.block(4, 8, 116, 80)
        p.clear(24, 24, 116, 64)
        p.line(24, 24, 116, 24, '#')
        p.line(24, 64, 116, 64, '#')
        p.line(24, 24, 24, 64, '#')
        px, py = 104, 44
        for dx, dy in ((0, 0), (1, 0), (-1, 0), (0, 1), (0, -1)):
            p.put(px + dx, py + dy, 'b')
        p.line(px - 4, py, 40, py)
        p.head_left(40, py)
        p.text(px - 2, py - 12, 'X')
        p.text(px + 5, py - 12, 'Y')
    return p.rows()


def exit_(kind):
    p = Drawing()
    pocket_side(p)
    wall = 92  # the right wall's x
    x = wall - 12
    if kind == 'up':
        p.line(x - 30, FLOOR - 2, x, FLOOR - 2)
        p.line(x, FLOOR - 2, x, 6)
        p.head_up(x, 6)
    elif kind == 'arc':
        # Top view would hide the lift: a side view with the arc drawn flat.
        r = 14
        p.line(x - 40, FLOOR - 2, x - r, FLOOR - 2)
        p.arc(x - r, FLOOR - 2 - r, r, 270, 360)
        p.line(x, FLOOR - 2 - r, x, 10)
        p.head_up(x, 10)
        p.text(x - r - 8, FLOOR - r - 14, 'A')
        p.arrow_v(x + 6, FLOOR - 2 - r - 16, FLOOR - 2 - r)
        p.text(x + 2, FLOOR - r - 30, 'B')
    elif kind == 'perpendicular':
        # Along the floor to the wall, away from it at right angles while lifting B,
        # then up.
        p.line(x - 40, FLOOR - 2, wall - 2, FLOOR - 2)
        p.line(wall - 2, FLOOR - 2, x - 10, FLOOR - 14)
        p.line(x - 10, FLOOR - 14, x - 10, 8)
        p.head_up(x - 10, 8)
        p.arrow_v(wall + 6, FLOOR - 14, FLOOR - 2)
        p.text(wall + 10, FLOOR - 12, 'B')
    return p.rows()


# Top views of a profile: material below the wall line, the cut running right.
WALL = 54


def profile_top(p):
    p.block(2, WALL, 117, 86)
    p.line(8, WALL - 6, 112, WALL - 6, 'f')   # the tool's path along the wall


def lead(kind, retract):
    p = Drawing()
    profile_top(p)
    y = WALL - 6
    # The approach arrives at S, the retract leaves from E.
    sx = 84 if retract else 36
    sign = 1 if retract else -1
    if kind == 'none':
        p.put(sx, y, 'b')
        p.line(sx - 2, y - 2, sx + 2, y + 2)
        p.line(sx - 2, y + 2, sx + 2, y - 2)
    elif kind == 'perpendicular':
        p.line(sx, y, sx, y - 30)
        (p.head_up if retract else p.head_down)(sx, y - 30 if retract else y)
        p.arrow_v(sx - sign * 10, y - 30, y)
        p.text(sx - sign * 10 - 2 + (4 if retract else -6), y - 20, 'D')
    elif kind == 'line':
        p.line(sx, y, sx + sign * 30, y, 'b')
        p.arrow_h(min(sx, sx + sign * 30), max(sx, sx + sign * 30), y - 8)
        p.text(min(sx, sx + sign * 30) + 12, y - 18, 'D')
    elif kind == 'arc':
        r = 16
        cy = y - r
        if retract:
            p.arc(sx, cy, r, 270, 360)
            p.line(sx + r, cy, sx + r, cy - 14)
            p.head_up(sx + r, cy - 14)
        else:
            p.arc(sx, cy, r, 180, 270)
            p.line(sx - r, cy, sx - r, cy - 14)
        p.line(sx, cy, sx - sign * -r * 0.7, cy + r * 0.7, 'f')
        p.text(sx - 3, cy - 10, 'R')
        p.text(sx + sign * -22 - 2, cy - 2, 'A')
        p.text(sx + (r + 4 if retract else -r - 10), cy - 24, 'D')
    return p.rows()


def cut_depth():
    p = Drawing()
    p.block(20, 24, 100, 84)
    levels = [34, 46, 58, 70]
    for y in levels:
        p.line(28, y, 92, y)
    for y0 in levels[:-1]:
        p.line(92, y0, 96, y0 - 6, 'f')  # the lift between levels
    p.dashed(4, 24, 116, 24, 'f')
    p.dashed(4, 70, 116, 70, 'f')
    p.label(2, 14, 'Z')
    p.label(2, 74, 'Z')
    p.arrow_v(108, 46, 58)
    p.text(111, 48, 'D')
    p.arrow_v(12, 28, 34)
    p.line(8, 28, 26, 28, 'f')
    p.text(4, 36, 'S')
    return p.rows()


def cut_width():
    p = Drawing()
    profile_top(p)
    p.clear(8, WALL - 6, 112, WALL - 6)
    for k in range(3):
        y = WALL - 6 - 12 * k
        p.line(8, y, 112, y)
    p.arrow_v(100, WALL - 30, WALL - 18)
    p.text(104, WALL - 28, 'O')
    p.text(8, WALL - 42, 'N')
    return p.rows()


def pocket():
    p = Drawing()
    p.block(4, 4, 115, 83)
    p.clear(12, 12, 107, 75)
    p.block(50, 34, 70, 54)  # an island
    for k in (1, 2):
        d = 5 * k
        p.dashed(12 + d, 12 + d, 107 - d, 12 + d, 'b')
        p.dashed(12 + d, 75 - d, 107 - d, 75 - d, 'b')
        p.dashed(12 + d, 12 + d, 12 + d, 75 - d, 'b')
        p.dashed(107 - d, 12 + d, 107 - d, 75 - d, 'b')
    p.arrow_h(17, 22, 44)
    p.text(24, 40, 'O')
    p.arrow_h(12, 17, 66)
    p.text(19, 62, 'W')
    return p.rows()


PICTURES = [  # bitmap id, what it shows, drawing
    (178, 'pocket: stepover O and stock W around an island', pocket),
    (180, 'entry: plunge', lambda: entry('plunge')),
    (181, 'entry: curved ramp of radius R', lambda: entry('curved')),
    (182, 'entry: straight ramp at angle A', lambda: entry('straight')),
    (183, 'entry: pre-drilled hole', lambda: entry('predrilled')),
    (184, 'entry: helix of radius R, ramp angle A', lambda: entry('helix')),
    (185, 'entry: open side at the point X, Y', lambda: entry('open_side')),
    (187, 'exit: perpendicular from the wall, lift B', lambda: exit_('perpendicular')),
    (188, 'exit: straight up', lambda: exit_('up')),
    (189, 'exit: arc tangent from the wall, radius A, lift B', lambda: exit_('arc')),
    (1901, 'approach: none', lambda: lead('none', False)),
    (1902, 'approach: perpendicular, distance D', lambda: lead('perpendicular', False)),
    (1903, 'approach: tangent line, distance D', lambda: lead('line', False)),
    (1904, 'approach: tangent arc, radius R, angle A, distance D', lambda: lead('arc', False)),
    (1911, 'retract: none', lambda: lead('none', True)),
    (1912, 'retract: perpendicular, distance D', lambda: lead('perpendicular', True)),
    (1913, 'retract: tangent line, distance D', lambda: lead('line', True)),
    (1914, 'retract: tangent arc, radius R, angle A, distance D', lambda: lead('arc', True)),
    (1921, 'cut depth: Z top and bottom, depth D, retract S', cut_depth),
    (1922, 'cut width: stepover O, N passes', cut_width),
]


def main():
    write_bitmaps(
        ['Bitmaps of the machining-operation dialogs: pocket, entry and exit methods,',
         'approach and retract, cut depth and width.',
         'Written by make_operation_bitmaps.py; draw changes there.'],
        [(bid, what[0].upper() + what[1:] + '.', draw()) for bid, what, draw in PICTURES],
        'operation_bitmap_table')


if __name__ == '__main__':
    main()
