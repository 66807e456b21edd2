#!/usr/bin/python3
"""Writes the seeds of fontx_file_fuzz: small fonts made only of embedded
bitmaps (EBLC/EBDT tables, one 12-pixel strike), one font per bit depth
(1, 2, 4 and 8 bits a pixel), so that FreeType hands the font code bitmaps
of every gray mode. Usage: make_bitmap_fonts.py OUTPUT_FOLDER
"""

import os
import struct
import sys

PPEM = 12
FIRST_CHAR, LAST_CHAR = 0x20, 0x7E
WIDTH, HEIGHT, ADVANCE = 6, 9, 7


def table_checksum(data):
    data += b"\0" * (-len(data) % 4)
    return sum(struct.unpack(f">{len(data) // 4}I", data)) & 0xFFFFFFFF


def sfnt(tables):
    """An sfnt file of `tables` (tag -> bytes), tags sorted, 4-byte aligned."""
    tags = sorted(tables)
    count = len(tags)
    power = 1
    while power * 2 <= count:
        power *= 2
    entry_selector = power.bit_length() - 1
    header = struct.pack(">IHHHH", 0x00010000, count, power * 16, entry_selector, count * 16 - power * 16)
    offset = 12 + 16 * count
    directory, body = b"", b""
    for tag in tags:
        data = tables[tag]
        directory += struct.pack(">4sIII", tag.encode(), table_checksum(data), offset + len(body), len(data))
        body += data + b"\0" * (-len(data) % 4)
    return header + directory + body


def glyph_levels(code, depth):
    """A HEIGHT x WIDTH pattern that differs per character: the same pixels
    are set at every depth, with levels running through 1..2^depth-1."""
    top = (1 << depth) - 1
    rows = []
    for y in range(HEIGHT):
        row = []
        for x in range(WIDTH):
            on = ((code >> ((x + y) % 7)) & 1) or x == 0 or y == HEIGHT - 1
            row.append(1 + (x + y + code) % top if on else 0)
        rows.append(row)
    return rows


def pack_row(levels, depth):
    """Levels packed most significant bits first, each row byte-aligned."""
    bits, count, out = 0, 0, bytearray()
    for level in levels:
        bits = (bits << depth) | level
        count += depth
        if count == 8:
            out.append(bits)
            bits, count = 0, 0
    if count:
        out.append(bits << (8 - count))
    return bytes(out)


def bitmap_font(depth):
    chars = list(range(FIRST_CHAR, LAST_CHAR + 1))
    num_glyphs = len(chars) + 1  # glyph 0 is .notdef, without a bitmap

    # EBDT: image format 1 (small metrics, byte-aligned rows) for glyphs 1..n.
    ebdt = bytearray(struct.pack(">I", 0x00020000))
    image_offsets = []
    for code in chars:
        image_offsets.append(len(ebdt))
        ebdt += struct.pack(">BBbbB", HEIGHT, WIDTH, 0, HEIGHT - 2, ADVANCE)
        for row in glyph_levels(code, depth):
            ebdt += pack_row(row, depth)
    image_offsets.append(len(ebdt))

    # EBLC: one strike, one index subtable of format 1 (32-bit offsets).
    first, last = 1, len(chars)
    subtable = struct.pack(">HHI", 1, 1, image_offsets[0])
    subtable += b"".join(struct.pack(">I", o - image_offsets[0]) for o in image_offsets)
    array = struct.pack(">HHI", first, last, 8)
    line_metrics = struct.pack(">bbBbbbbbbbbb", HEIGHT - 2, -2, WIDTH, 1, 0, 0, 0, 0, 0, 0, 0, 0)
    size_record = struct.pack(">IIII", 8 + 48, len(array) + len(subtable), 1, 0)
    size_record += line_metrics + line_metrics
    size_record += struct.pack(">HHBBBb", first, last, PPEM, PPEM, depth, 1)
    eblc = struct.pack(">II", 0x00020000, 1) + size_record + array + subtable

    head = struct.pack(">IIIIHHqqhhhhHHhhh", 0x00010000, 0x00010000, 0, 0x5F0F3CF5, 0x000B, 1024,
                       0, 0, 0, -2, WIDTH, HEIGHT - 2, 0, 8, 2, 0, 0)
    hhea = struct.pack(">IhhhHhhhhhhhhhhhH", 0x00010000, HEIGHT - 2, -2, 0, ADVANCE, 0, 0, WIDTH,
                       1, 0, 0, 0, 0, 0, 0, 0, num_glyphs)
    maxp = struct.pack(">IH", 0x00005000, num_glyphs)
    hmtx = b"".join(struct.pack(">Hh", ADVANCE, 0) for _ in range(num_glyphs))

    # cmap: Windows Unicode BMP, format 4, one segment plus the final one.
    seg_count = 2
    delta = (1 - FIRST_CHAR) & 0xFFFF
    fmt4 = struct.pack(">HHHHH", seg_count * 2, 4, 1, 0, 0)
    fmt4 += struct.pack(">HH", LAST_CHAR, 0xFFFF) + b"\0\0"
    fmt4 += struct.pack(">HH", FIRST_CHAR, 0xFFFF)
    fmt4 += struct.pack(">HH", delta, 1)
    fmt4 += struct.pack(">HH", 0, 0)
    fmt4 = struct.pack(">HHH", 4, 6 + len(fmt4), 0) + fmt4
    cmap = struct.pack(">HHHHI", 0, 1, 3, 1, 12) + fmt4

    return sfnt({"head": head, "hhea": hhea, "maxp": maxp, "hmtx": hmtx, "cmap": cmap,
                 "EBLC": eblc, "EBDT": bytes(ebdt)})


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    for depth in (1, 2, 4, 8):
        with open(os.path.join(folder, f"strike{depth}.ttf"), "wb") as f:
            f.write(bitmap_font(depth))


if __name__ == "__main__":
    main()
