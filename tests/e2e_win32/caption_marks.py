"""Reads the dialog's captions and value boxes off a screenshot, as a person would look.

usage: caption_marks.py SHOT.gray WIDTH CONTROLS
SHOT.gray is the screen in 8-bit grey (ImageMagick's gray: format), WIDTH its width; CONTROLS
is win_probe's "controls" listing (class, screen rectangle, border flag, text). Prints:
  caption TEXT MARKS   for each borderless caption ending in ":", the number of separate
                       marks, top to bottom, in its last visible glyph (a colon has two)
  value TEXT ABOVE BELOW  for each bordered box holding a number, the blank rows above and
                       below the number inside the box
"""
import sys

raw = open(sys.argv[1], 'rb').read()
width = int(sys.argv[2])


def dark(x, y):
    return raw[y * width + x] < 100


def dark_column(x, top, bottom):
    return any(dark(x, y) for y in range(top, bottom))


for line in open(sys.argv[3], encoding='utf-8'):
    parts = line.rstrip('\n').split('\t')
    if len(parts) < 4 or parts[0].lower() != 'static':
        continue
    left, top, right, bottom = map(int, parts[1].split())
    border, text = parts[2] == '1', parts[3].replace('&', '')
    if not border and text.endswith(':'):
        x = right - 1
        while x >= left and not dark_column(x, top, bottom):
            x -= 1
        glyph = []
        while x >= left and dark_column(x, top, bottom):
            glyph.append(x)
            x -= 1
        rows = [any(dark(gx, y) for gx in glyph) for y in range(top, bottom)]
        marks = sum(1 for i, d in enumerate(rows) if d and (i == 0 or not rows[i - 1]))
        print(f'caption\t{text}\t{marks}')
    elif border and text.isdigit():
        # Inside the frame (one pixel) and a pixel of margin.
        inner_top, inner_bottom = top + 2, bottom - 2
        rows = [y for y in range(inner_top, inner_bottom)
                if any(dark(x, y) for x in range(left + 2, right - 2))]
        if not rows:
            print(f'value\t{text}\tblank\tblank')
            continue
        print(f'value\t{text}\t{rows[0] - inner_top}\t{inner_bottom - 1 - rows[-1]}')
