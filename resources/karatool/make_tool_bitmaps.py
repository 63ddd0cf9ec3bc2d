#!/usr/bin/env python3
"""Draws the tool pictures of the tool dialog and writes them as bitmaps.cpp.

Each picture shows one tool type standing on its tip, cut part darker, with the
dimensions the dialog asks for: D body diameter, d tip diameter, L flute length,
R corner radius, A angle (half-angle from the axis), H height of the cone.

    python3 resources/karatool/make_tool_bitmaps.py > resources/karatool/bitmaps.cpp
"""
import math

W, H = 120, 88
AXIS = 48       # x of the tool's axis
TIP = 80        # y of the tip
TOP = 15        # y of the shank's top
BODY = 15       # body radius in pixels
FLUTE_TOP = 40  # y where the flutes end

PALETTE = {'.': 'FFFFFF', '#': '303030', 's': 'C8C8C8', 'f': '8C96AA', 'b': '0050C0'}

FONT = {  # 5 x 7 glyphs
    'D': ["####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."],
    'd': ["....#", "....#", ".####", "#...#", "#...#", "#...#", ".####"],
    'L': ["#....", "#....", "#....", "#....", "#....", "#....", "#####"],
    'R': ["####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"],
    'A': [".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    'H': ["#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
}


class Picture:
    def __init__(self):
        self.px = [['.'] * W for _ in range(H)]

    def put(self, x, y, c):
        x, y = int(round(x)), int(round(y))
        if 0 <= x < W and 0 <= y < H:
            self.px[y][x] = c

    def tool(self, half_width, cut_from):
        """Fills the tool whose half width at row y is half_width(y) (None: outside)."""
        inside = [[False] * W for _ in range(H)]
        for y in range(H):
            for x in range(W):
                hw = half_width(y + 0.5)
                inside[y][x] = hw is not None and abs(x + 0.5 - AXIS) <= hw
        for y in range(H):
            for x in range(W):
                if not inside[y][x]:
                    continue
                edge = any(not (0 <= x + dx < W and 0 <= y + dy < H and inside[y + dy][x + dx])
                           for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
                self.px[y][x] = '#' if edge else ('f' if y >= cut_from else 's')

    def line(self, x0, y0, x1, y1, c='b'):
        n = int(max(abs(x1 - x0), abs(y1 - y0))) + 1
        for i in range(n + 1):
            t = i / n
            self.put(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, c)

    def arrow_h(self, x0, x1, y):
        self.line(x0, y, x1, y)
        for k in (1, 2):
            self.line(x0 + k, y - k, x0 + k, y + k)
            self.line(x1 - k, y - k, x1 - k, y + k)

    def arrow_v(self, x, y0, y1):
        self.line(x, y0, x, y1)
        for k in (1, 2):
            self.line(x - k, y0 + k, x + k, y0 + k)
            self.line(x - k, y1 - k, x + k, y1 - k)

    def text(self, x, y, letter):
        for r, row in enumerate(FONT[letter]):
            for c, ch in enumerate(row):
                if ch == '#':
                    self.put(x + c, y + r, 'b')

    def rows(self):
        return [''.join(r) for r in self.px]


def body_dims(p, cut_from=FLUTE_TOP, flute=True):
    """D across the shank, L beside the flutes."""
    p.line(AXIS - BODY, 8, AXIS - BODY, TOP - 2)
    p.line(AXIS + BODY, 8, AXIS + BODY, TOP - 2)
    p.arrow_h(AXIS - BODY, AXIS + BODY, 10)
    p.text(AXIS - 2, 1, 'D')
    if flute:
        x = AXIS + BODY + 10
        p.line(AXIS + BODY + 2, cut_from, x + 3, cut_from)
        p.line(AXIS + 4, TIP, x + 3, TIP)
        p.arrow_v(x, cut_from, TIP)
        p.text(x + 5, (cut_from + TIP) // 2 - 3, 'L')


def ball(ball_radius=BODY, cone_top=None, angle=0.0):
    centre = TIP - ball_radius

    def hw(y):
        if y < TOP:
            return None
        if y >= centre:
            d = ball_radius ** 2 - (y - centre) ** 2
            return math.sqrt(d) if d > 0 else None
        if cone_top is not None and y > cone_top:
            return min(BODY, ball_radius + (centre - y) * math.tan(angle))
        return BODY
    return hw


def corner(radius, tip_half, cone_top=None, angle=0.0):
    """A flat or tapered end with rounded corners of the given radius."""
    def hw(y):
        if y < TOP or y > TIP:
            return None
        if cone_top is not None and y > cone_top:
            w = tip_half + (TIP - y) * math.tan(angle)
        else:
            w = BODY if cone_top is None else tip_half + (TIP - cone_top) * math.tan(angle)
        if radius > 0 and y > TIP - radius:
            dy = y - (TIP - radius)
            w = min(w, tip_half - radius + math.sqrt(max(radius ** 2 - dy ** 2, 0)))
        return min(w, BODY)
    return hw


def radius_mark(p, cx, cy, r, degrees, tx, ty):
    """A radius from the centre to the arc, labelled R at (tx, ty)."""
    a = math.radians(degrees)
    p.line(cx, cy, cx + r * math.cos(a), cy + r * math.sin(a))
    p.text(tx, ty, 'R')


def tip_dims(p, tip_half, y):
    p.arrow_h(AXIS - tip_half - 8, AXIS - tip_half, y)
    p.arrow_h(AXIS + tip_half, AXIS + tip_half + 8, y)
    p.text(AXIS - tip_half - 16, y - 3, 'd')


def angle_mark(p, cone_top, angle):
    # The axis and the flank, meeting above the tip.
    p.line(AXIS, cone_top - 4, AXIS, TIP + 6, 'b')
    x = AXIS - 4 - (TIP - cone_top) * math.tan(angle)
    p.text(x - 8, cone_top + 8, 'A')


def height_dim(p, cone_top):
    x = AXIS - BODY - 10
    p.line(x - 3, cone_top, AXIS - BODY - 2, cone_top)
    p.line(x - 3, TIP, AXIS - 4, TIP)
    p.arrow_v(x, cone_top, TIP)
    p.text(x - 8, (cone_top + TIP) // 2 - 3, 'H')


def draw(kind):
    p = Picture()
    angle = math.radians(10)
    cone_top = 48
    if kind == 'ball':
        p.tool(ball(), FLUTE_TOP)
        body_dims(p)
        radius_mark(p, AXIS, TIP - BODY, BODY, 140, AXIS - BODY - 10, TIP - 9)
    elif kind == 'flat':
        p.tool(corner(4, BODY), FLUTE_TOP)
        body_dims(p)
        p.line(AXIS - BODY - 6, TIP - 6, AXIS - BODY + 1, TIP - 1)
        p.text(AXIS - BODY - 12, TIP - 12, 'R')
    elif kind == 'conical':
        p.tool(corner(0, 3, cone_top, math.atan((BODY - 3) / (TIP - cone_top))), FLUTE_TOP)
        body_dims(p)
        tip_dims(p, 3, TIP + 4)
        angle_mark(p, cone_top, math.atan((BODY - 3) / (TIP - cone_top)))
        height_dim(p, cone_top)
    elif kind == 'bullnose':
        p.tool(corner(7, BODY), FLUTE_TOP)
        body_dims(p)
        radius_mark(p, AXIS - BODY + 7, TIP - 7, 7, 135, AXIS - BODY - 10, TIP - 9)
    elif kind == 'tapered_ball':
        a = math.atan((BODY - 5) / (TIP - 5 - cone_top))
        p.tool(ball(5, cone_top, a), FLUTE_TOP)
        body_dims(p)
        tip_dims(p, 5, TIP - 5)
        angle_mark(p, cone_top, a)
        height_dim(p, cone_top)
    elif kind == 'tapered_bullnose':
        a = math.atan((BODY - 6) / (TIP - cone_top))
        p.tool(corner(3, 6, cone_top, a), FLUTE_TOP)
        body_dims(p)
        tip_dims(p, 6, TIP + 4)
        angle_mark(p, cone_top, a)
        height_dim(p, cone_top)
        p.line(AXIS + 4, TIP - 1, AXIS + 12, TIP - 9)
        p.text(AXIS + 13, TIP - 16, 'R')
    elif kind == 'drill':
        point = math.radians(59)
        p.tool(lambda y: None if y < TOP or y > TIP else min(BODY, (TIP - y) * math.tan(point)), FLUTE_TOP)
        body_dims(p)
        angle_mark(p, TIP - BODY / math.tan(point), point)
    return p.rows()


PICTURES = [  # bitmap id, tool type, picture
    (172, 0, 'ball'), (177, 1, 'flat'), (242, 2, 'conical'), (171, 3, 'bullnose'),
    (173, 4, 'tapered_ball'), (176, 5, 'tapered_bullnose'), (174, 6, 'drill'),
]


def write_bitmap_source(header, includes, palette, pictures, entries, table_function):
    """Prints a C++ file of text bitmaps: the header comment lines, the includes, the
    palette (letter to RGB), each picture as (name, comment or None, rows), and the
    table of `entries` (id, width, height, name) that `table_function` returns."""
    for line in header:
        print(f'// {line}')
    for include in includes:
        print(f'#include "{include}"')
    print()
    print('namespace karatool {')
    print('namespace {')
    print()
    letters = ' '.join(f'{k} {v}' for k, v in palette.items())
    print(f'constexpr std::string_view kPalette = "{letters}";')
    for name, comment, rows in pictures:
        assert rows and all(len(r) == len(rows[0]) for r in rows)
        print()
        if comment is not None:
            print(f'// {comment}')
        print(f'constexpr std::string_view {name} =')
        for i, row in enumerate(rows):
            end = ';' if i == len(rows) - 1 else ''
            print(f'    "{row}"{end}')
    print()
    print('constexpr ui::BitmapTemplate kBitmaps[] = {')
    for bid, width, height, name in entries:
        print(f'    {{{bid}, {width}, {height}, kPalette, {name}}},')
    print('};')
    print()
    print('}  // namespace')
    print()
    print(f'std::span<const ui::BitmapTemplate> {table_function}() {{ return kBitmaps; }}')
    print()
    print('}  // namespace karatool')


def write_bitmaps(header, pictures, table_function):
    """Prints a C++ file of the program's pictures in the tool pictures' palette: the
    header comment lines, then each picture as (id, comment, rows), of the size of its
    rows, and the table that `table_function` returns."""
    write_bitmap_source(header, ['resources/karatool/resources.h'], PALETTE,
                        [(f'k{bid}', comment, rows) for bid, comment, rows in pictures],
                        [(bid, len(rows[0]), len(rows), f'k{bid}') for bid, _, rows in pictures],
                        table_function)


def main():
    write_bitmaps(
        ['Bitmaps of the main program: the pictures of the tool types in the tool dialog.',
         'Written by make_tool_bitmaps.py; draw changes there.'],
        [(bid, f'Tool type {tool_type}: {kind.replace("_", " ")}.', draw(kind)) for bid, tool_type, kind in PICTURES],
        'bitmap_table')


if __name__ == '__main__':
    main()
