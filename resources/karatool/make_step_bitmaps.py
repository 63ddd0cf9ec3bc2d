#!/usr/bin/env python3
"""Draws the pictures of the wizard's steps and writes step_bitmaps.cpp.

In the style of the tool pictures (make_tool_bitmaps.py): material light grey, the
model blue-grey, outlines dark, axes and movements blue.

- 211, 212: the machining kinds of the type step: 3-D milling from above (X, Z),
  rotary milling about the X axis (A);
- 6041, 6045, 6044: the ring styles: rotary only, two sides with partial rotation,
  two sides with full rotation;
- 217, 218: the placement step: the model on its block seen from the front, the ring
  on the rotary axis;
- 279: the ring's tube stock in section: outer diameter D and thickness T;
- the small icons of the steps, 24 x 24: 235 the model file (a page with a ring) and
  236 the mouse (its left button marked) in the model step; 239 the safe height (the
  tool raised above the part, the height dashed) and 229 the Z zero (the part with
  its top, bottom and zero levels) in the calculation step; 238 the post processor
  (the NC program leaving the machine's page) in the NC files step.

    python3 resources/karatool/make_step_bitmaps.py > resources/karatool/step_bitmaps.cpp
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_edit_bitmaps import FONT as EDIT_FONT, Canvas  # noqa: E402
from make_tool_bitmaps import write_bitmaps  # noqa: E402
import make_edit_bitmaps  # noqa: E402

FONT = dict(EDIT_FONT)
FONT.update({  # 5 x 7 glyphs
    'X': ["#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"],
    'Y': ["#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."],
    'Z': ["#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"],
    'T': ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
})
make_edit_bitmaps.FONT = FONT  # Canvas.text reads the module's font

W, H = 120, 88


def tool_down(p, x, tip, length=30, r=5):
    """A ball-end cutter standing above (x, tip), its tip down."""
    p.shape(lambda px, py: (tip - length <= py <= tip - r and abs(px - x) <= r)
            or math.hypot(px - x, py - (tip - r)) <= r, 'f')


def tool_side(p, x, y, toward, length=26, r=4):
    """A ball-end cutter lying along X, its tip at (x, y) pointing `toward` (+1 right)."""
    back = x - toward * length
    lo, hi = min(back, x - toward * r), max(back, x - toward * r)
    p.shape(lambda px, py: (lo <= px <= hi and abs(py - y) <= r)
            or math.hypot(px - (x - toward * r), py - y) <= r, 'f')


def turn_arrow(p, cx, cy, r, a0, a1):
    """A movement about (cx, cy) from a0 to a1 degrees, its head at a1."""
    p.arc(cx, cy, r, a0, a1)
    a = math.radians(a1)
    hx, hy = cx + r * math.cos(a), cy - r * math.sin(a)
    # The head along the tangent, two short strokes back from the end.
    sgn = 1 if a1 > a0 else -1
    tx, ty = -math.sin(a) * sgn, -math.cos(a) * sgn
    for side in (-1, 1):
        nx, ny = math.cos(a) * side, -math.sin(a) * side
        p.line(hx, hy, hx - 5 * tx + 3 * nx, hy - 5 * ty + 3 * ny)


def axes(p, x, y, labels=('X', 'Z')):
    p.arrow_h(x, x + 18, y)
    p.arrow_v(x, y - 18, y)
    p.text(x + 20, y - 3, labels[0])
    p.text(x - 2, y - 28, labels[1])


def ring_side(p, cx, cy, half_width, radius):
    """The ring seen across its axis (the axis along X): a band, its hole dashed."""
    p.shape(lambda x, y: abs(x - cx) <= half_width and abs(y - cy) <= radius, 'f')
    inner = radius * 0.7
    p.line(cx - half_width, cy - inner, cx + half_width, cy - inner, '#', dash=3)
    p.line(cx - half_width, cy + inner, cx + half_width, cy + inner, '#', dash=3)


def ring_along(p, cx, cy, outer, inner):
    """The ring seen along its axis."""
    p.shape(lambda x, y: inner <= math.hypot(x - cx, y - cy) <= outer, 'f')


def milling_3d():
    p = Canvas(W, H)
    top, bottom = 50, 80
    # The block with the model's dome cut into its top.
    p.shape(lambda x, y: 14 <= x <= 106 and bottom >= y >= top - 16 * max(0.0, 1 - ((x - 60) / 36) ** 2), 's')
    for x in range(22, 99):
        y = int(round(top - 16 * max(0.0, 1 - ((x - 60) / 36) ** 2)))
        p.put(x, y, 'f')
        p.put(x, y + 1, 'f')
    tool_down(p, 70, top - 16 * (1 - (10 / 36) ** 2) - 1)
    axes(p, 6, 84)
    return p.rows()


def milling_rotary():
    p = Canvas(W, H)
    cy = 50
    # A bar on the rotary axis, the tool above it.
    p.shape(lambda x, y: 24 <= x <= 100 and abs(y - cy) <= 16, 's')
    p.line(10, cy, 112, cy, 'b', dash=3)
    tool_down(p, 64, cy - 17)
    turn_arrow(p, 16, cy, 14, 120, 240)
    p.text(2, cy + 16, 'A')
    p.text(106, cy + 4, 'X')
    return p.rows()


def ring_rotary_only():
    p = Canvas(W, H)
    cx, cy = 60, 52
    ring_along(p, cx, cy, 26, 18)
    p.line(cx - 3, cy, cx + 3, cy, '#')
    p.line(cx, cy - 3, cx, cy + 3, '#')
    tool_down(p, cx, cy - 27, length=22)
    turn_arrow(p, cx, cy, 33, 200, 340)
    p.text(cx + 34, cy + 16, 'A')
    return p.rows()


def ring_two_sides(full):
    p = Canvas(W, H)
    cx, cy = 60, 50
    ring_side(p, cx, cy, 9, 26)
    p.line(cx - 44, cy, cx + 44, cy, 'b', dash=3)
    tool_side(p, cx - 10, cy - 12, +1)
    tool_side(p, cx + 10, cy - 12, -1)
    tool_down(p, cx, cy - 27, length=20, r=4)
    if full:
        turn_arrow(p, 16, cy + 20, 9, 100, 420)
    else:
        turn_arrow(p, 16, cy + 20, 9, 150, 30)
    p.text(4, cy + 32, 'A')
    return p.rows()


def placement_block():
    p = Canvas(W, H)
    top, bottom = 40, 74
    p.shape(lambda x, y: 16 <= x <= 104 and top <= y <= bottom, 's')
    p.shape(lambda x, y: y <= top and math.hypot((x - 60) / 30, (y - top) / 18) <= 1, 'f')
    p.line(60, top - 22, 60, bottom + 6, 'b', dash=3)
    axes(p, 6, 84)
    return p.rows()


def placement_axis():
    p = Canvas(W, H)
    cx, cy = 60, 46
    ring_side(p, cx, cy, 10, 26)
    p.line(8, cy, 112, cy, 'b', dash=3)
    p.arrow_h(cx + 14, cx + 44, cy + 32)
    p.text(cx + 46, cy + 29, 'X')
    turn_arrow(p, 20, cy, 12, 120, 240)
    p.text(4, cy + 16, 'A')
    return p.rows()


def tube_stock():
    p = Canvas(W, H)
    cx, cy = 52, 44
    outer, inner = 34, 14
    p.shape(lambda x, y: inner <= math.hypot(x - cx, y - cy) <= outer, 's')
    ring_along(p, cx, cy, 24, inner)
    # D across the tube, T its wall.
    p.arrow_v(cx + outer + 10, cy - outer, cy + outer)
    p.line(cx, cy - outer, cx + outer + 13, cy - outer)
    p.line(cx, cy + outer, cx + outer + 13, cy + outer)
    p.text(cx + outer + 14, cy - 3, 'D')
    p.arrow_h(cx - outer, cx - inner, cy)
    p.text(cx - outer + 6, cy - 10, 'T')
    return p.rows()


ICON = 24


def page(p, x0, y0, x1, y1, fold=5):
    """A sheet of paper, its top right corner folded."""
    p.shape(lambda x, y: x0 <= x <= x1 and y0 <= y <= y1 and (x - (x1 - fold)) + (y0 + fold - y) <= fold, 's')
    p.line(x1 - fold, y0, x1 - fold, y0 + fold, '#')
    p.line(x1 - fold, y0 + fold, x1, y0 + fold, '#')


def arrow_up(p, x, y0, y1, c='b'):
    """An arrow from y0 up to y1, its head at y1."""
    p.line(x, y0, x, y1, c)
    for k in (1, 2):
        p.line(x - k, y1 + k, x + k, y1 + k, c)


def icon_model_file():
    p = Canvas(ICON, ICON)
    page(p, 3, 1, 19, 22)
    ring_along(p, 11, 14, 6, 3)
    return p.rows()


def icon_mouse():
    p = Canvas(ICON, ICON)
    body = lambda x, y: math.hypot((x - 12) / 7.5, (y - 13) / 10.5) <= 1  # noqa: E731
    p.shape(body, 's')
    # The left button, which turns the model, pressed.
    for y in range(3, 10):
        for x in range(4, 12):
            if p.px[y][x] == 's':
                p.put(x, y, 'b')
    p.line(5, 10, 19, 10, '#')
    p.line(12, 3, 12, 10, '#')
    return p.rows()


def icon_safe_height():
    p = Canvas(ICON, ICON)
    p.shape(lambda x, y: 1 <= x <= 15 and 16 <= y <= 22, 's')
    tool_down(p, 8, 10, length=9, r=3)
    p.line(0, 11, 23, 11, 'b', dash=2)
    arrow_up(p, 20, 21, 4)
    return p.rows()


def icon_z_zero():
    p = Canvas(ICON, ICON)
    p.shape(lambda x, y: 6 <= x <= 22 and 8 <= y <= 20, 's')
    for y in (8, 14, 20):  # top, model zero, bottom
        p.line(1, y, 4, y, 'b')
    arrow_up(p, 2, 22, 1)
    p.line(6, 14, 22, 14, 'b', dash=2)
    return p.rows()


def icon_post_processor():
    p = Canvas(ICON, ICON)
    page(p, 1, 1, 15, 22)
    for y in (7, 10, 13, 16, 19):
        p.line(3, y, 10 if y % 2 else 8, y, '#')
    p.line(14, 12, 22, 12, 'b')
    for k in (1, 2, 3):
        p.line(22 - k, 12 - k, 22 - k, 12 + k, 'b')
    return p.rows()


PICTURES = [  # bitmap id, what, rows
    (229, 'icon of the Z zero position', icon_z_zero),
    (235, 'icon of the model file', icon_model_file),
    (236, 'icon of the mouse', icon_mouse),
    (238, 'icon of the post processor', icon_post_processor),
    (239, 'icon of the safe height', icon_safe_height),
    (211, '3-D milling from above', milling_3d),
    (212, 'rotary milling about the X axis', milling_rotary),
    (217, 'placement on the block', placement_block),
    (218, 'placement on the rotary axis', placement_axis),
    (279, 'tube stock of a ring', tube_stock),
    (6041, 'ring, rotary only', ring_rotary_only),
    (6044, 'ring, two sides and full rotation', lambda: ring_two_sides(True)),
    (6045, 'ring, two sides and partial rotation', lambda: ring_two_sides(False)),
]


def main():
    write_bitmaps(
        ["Bitmaps of the wizard's steps: machining kinds, ring styles, placement, tube",
         "stock and the steps' small icons. Written by make_step_bitmaps.py; draw changes",
         'there.'],
        [(bid, what[0].upper() + what[1:] + '.', draw()) for bid, what, draw in PICTURES],
        'step_bitmap_table')


if __name__ == '__main__':
    main()
