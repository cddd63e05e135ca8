#!/bin/sh
# Makes the test images of the image readers: ImageMagick writes the files of ordinary writers, a short Python
# program the variants that ImageMagick does not write (filter kinds, top-down and OS/2 bitmaps, short colour
# tables, white-is-zero TIFF, PNG files of exact lengths). Run it in this folder; the tests know the pictures by
# their formulas below.
set -e
C=/usr/bin/convert
X="-define png:exclude-chunk=date,time"
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT

python3 - "$T" <<'PY'
import sys
d = sys.argv[1]
def save(name, magic, w, h, rows, maxval=255):
    with open(f"{d}/{name}", "w") as f:
        f.write(f"{magic}\n{w} {h}\n" + ("" if magic == "P1" else f"{maxval}\n"))
        for row in rows:
            f.write(" ".join(map(str, row)) + "\n")
colours = [(0, 0, 0), (255, 255, 255), (255, 0, 0), (0, 128, 0), (0, 0, 255), (255, 255, 0)]
# colour: six colours; grey: four levels; bilevel: 1 is black; many: 33 colours; photo: busy 16 x 12; smooth: ramps
save("colour.ppm", "P3", 11, 3, [sum((colours[(x + 2 * y) % 6] for x in range(11)), ()) for y in range(3)])
save("grey.pgm", "P2", 11, 3, [[85 * ((x + y) % 4) for x in range(11)] for y in range(3)])
save("bilevel.pbm", "P1", 11, 3, [[0 if (x + 3 * y) % 4 == 0 or x == 10 else 1 for x in range(11)] for y in range(3)])
save("many.ppm", "P3", 11, 3, [sum(((x * 20, y * 80 + 5, x * y * 37 % 256) for x in range(11)), ()) for y in range(3)])
save("photo.ppm", "P3", 16, 12, [sum((((x * x * 3 + y * 7) % 256, (x * 16 + y * y * 5) % 256,
                                      (255 - x * 9 - y * 13) % 256) for x in range(16)), ()) for y in range(12)])
save("smooth.ppm", "P3", 16, 16, [sum(((x * 16, y * 16, 128) for x in range(16)), ()) for y in range(16)])
PY

$C $T/bilevel.pbm -type Bilevel BMP3:bmp1.bmp
$C $T/colour.ppm -type Palette BMP3:bmp4.bmp
$C $T/many.ppm -type Palette -compress None BMP3:bmp8.bmp
$C $T/many.ppm -type Palette BMP3:bmp8rle.bmp
$C $T/colour.ppm -define bmp:subtype=RGB565 bmp16.bmp
$C $T/colour.ppm -type TrueColor BMP3:bmp24.bmp
$C $T/colour.ppm -type TrueColorAlpha -define bmp:format=bmp4 bmp32.bmp

$C $T/bilevel.pbm $X -define png:color-type=0 -define png:bit-depth=1 png1.png
$C $T/bilevel.pbm $X -interlace PNG -define png:color-type=0 -define png:bit-depth=1 png1i.png
$C $T/grey.pgm $X -define png:color-type=0 -define png:bit-depth=2 pngg2.png
$C $T/grey.pgm $X -define png:color-type=0 -define png:bit-depth=4 pngg4.png
$C $T/grey.pgm $X -define png:color-type=0 -define png:bit-depth=8 pngg8.png
$C $T/grey.pgm $X -define png:color-type=0 -define png:bit-depth=16 pngg16.png
$C $T/grey.pgm $X -define png:color-type=4 -define png:bit-depth=8 pngga.png
$C $T/colour.ppm $X -define png:color-type=3 -define png:bit-depth=4 pngp4.png
$C $T/many.ppm $X -define png:color-type=3 -define png:bit-depth=8 pngp8.png
$C $T/colour.ppm $X -define png:color-type=2 -define png:bit-depth=8 png24.png
$C $T/colour.ppm $X -define png:color-type=2 -define png:bit-depth=16 png48.png
$C $T/colour.ppm $X -define png:color-type=6 -define png:bit-depth=8 png32.png
$C $T/colour.ppm $X -define png:color-type=6 -define png:bit-depth=16 png64.png
$C $T/photo.ppm $X -define png:color-type=2 -define png:bit-depth=8 pngphoto.png
$C $T/photo.ppm $X -interlace PNG -define png:color-type=2 -define png:bit-depth=8 pngphotoi.png

$C $T/bilevel.pbm -compress None -type Bilevel tif1.tif
$C $T/grey.pgm -compress None -type Grayscale -depth 2 -define tiff:endian=msb tifg2.tif
$C $T/grey.pgm -compress None -type Grayscale -depth 4 tifg4.tif
$C $T/grey.pgm -compress None -type Grayscale -depth 8 tifg8.tif
$C $T/grey.pgm -compress None -type Grayscale -depth 16 -define tiff:endian=lsb tifg16le.tif
$C $T/grey.pgm -compress None -type Grayscale -depth 16 -define tiff:endian=msb tifg16be.tif
$C $T/grey.pgm -compress None -type GrayscaleAlpha -depth 8 tifga.tif
$C $T/colour.ppm -compress None -type Palette tif4pal.tif
$C $T/many.ppm -compress None -type Palette -define tiff:endian=msb tif8pal.tif
$C $T/colour.ppm -compress None -type TrueColor -define tiff:endian=lsb -define tiff:rows-per-strip=1 tif24le.tif
$C $T/colour.ppm -compress None -type TrueColor -define tiff:endian=msb -define tiff:rows-per-strip=2 tif24be.tif
$C $T/colour.ppm -compress None -type TrueColorAlpha tif32.tif
$C $T/colour.ppm -compress None -type TrueColor -depth 16 -define tiff:endian=msb tif48.tif
$C $T/colour.ppm -compress LZW -type TrueColor tiflzw.tif
$C $T/colour.ppm -compress RLE -type TrueColor tifpackbits.tif

$C $T/smooth.ppm -quality 95 -sampling-factor 1x1 jpgcolour.jpg
$C $T/smooth.ppm -quality 95 -sampling-factor 1x1 -interlace JPEG jpgprogressive.jpg
$C $T/smooth.ppm -colorspace Gray -quality 95 jpggrey.jpg

python3 <<'PY'
import struct, zlib

def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

def png(w, h, depth, colour, raw, extra=b""):
    head = chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, depth, colour, 0, 0, 0))
    return b"\x89PNG\r\n\x1a\n" + head + extra + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b"")

# The photo picture with the five filter kinds in turn, row by row.
W, H = 16, 12
pixels = [[((x * x * 3 + y * 7) % 256, (x * 16 + y * y * 5) % 256, (255 - x * 9 - y * 13) % 256)
           for x in range(W)] for y in range(H)]
def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    return a if pa <= pb and pa <= pc else b if pb <= pc else c
raw = b""
previous = bytes(3 * W)
for y in range(H):
    row = bytes(v for p in pixels[y] for v in p)
    kind = y % 5
    out = bytearray()
    for i, v in enumerate(row):
        a = row[i - 3] if i >= 3 else 0
        b = previous[i]
        c = previous[i - 3] if i >= 3 else 0
        predictor = [0, a, b, (a + b) // 2, paeth(a, b, c)][kind]
        out.append((v - predictor) % 256)
    raw += bytes([kind]) + out
    previous = row
open("pngfilters.png", "wb").write(png(W, H, 8, 2, raw))

# Valid 1 x 1 grey files of exactly 97 and 98 bytes: a comment chunk fills them up.
for size in (97, 98):
    base = png(1, 1, 8, 0, b"\x00\x80")
    text = chunk(b"tEXt", b"c\x00" + b"x" * (size - len(base) - 14))
    data = png(1, 1, 8, 0, b"\x00\x80", text)
    assert len(data) == size
    open(f"pngsize{size}.png", "wb").write(data)

def bmp(w, h, bits, palette, rows, core=False, used=0):
    stride = (w * bits + 31) // 32 * 4
    pixels = b"".join(r + bytes(stride - len(r)) for r in rows)
    if core:
        info = struct.pack("<IHHHH", 12, w, abs(h), 1, bits)
        table = b"".join(bytes((b, g, r)) for r, g, b in palette)
    else:
        info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, bits, 0, len(pixels), 2835, 2835, used, 0)
        table = b"".join(bytes((b, g, r, 0)) for r, g, b in palette)
    offset = 14 + len(info) + len(table)
    return b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset) + info + table + pixels

def pack(values, bits):
    out = bytearray()
    for i in range(0, len(values), 8 // bits):
        byte = 0
        for k, v in enumerate(values[i:i + 8 // bits]):
            byte |= v << (8 - bits * (k + 1))
        out.append(byte)
    return bytes(out)

# 2 bits: index (x + y) mod 4 of a colour palette, rows bottom-up.
palette2 = [(10, 20, 30), (40, 50, 60), (70, 80, 90), (200, 210, 220)]
rows = [pack([(x + y) % 4 for x in range(11)], 2) for y in range(3)]
open("bmp2.bmp", "wb").write(bmp(11, 3, 2, palette2, rows[::-1]))
# OS/2 bitmap of 4 bits, colour picture indices x + 2y mod 6 into its own table.
colours = [(0, 0, 0), (255, 255, 255), (255, 0, 0), (0, 128, 0), (0, 0, 255), (255, 255, 0)]
rows = [pack([(x + 2 * y) % 6 for x in range(11)], 4) for y in range(3)]
open("bmpcore.bmp", "wb").write(bmp(11, 3, 4, colours + [(0, 0, 0)] * 10, rows[::-1], core=True))
# Top-down 24 bits: the colour picture with its top row first.
rows = [bytes(v for x in range(11) for v in colours[(x + 2 * y) % 6][::-1]) for y in range(3)]
open("bmp24topdown.bmp", "wb").write(bmp(11, -3, 24, [], rows))
# 8 bits with a table of only the 33 colours in use: the many picture.
many = [(x * 20, y * 80 + 5, x * y * 37 % 256) for y in range(3) for x in range(11)]
rows = [bytes(11 * y + x for x in range(11)) for y in range(3)]
open("bmp8short.bmp", "wb").write(bmp(11, 3, 8, many, rows[::-1], used=33))

# White-is-zero bilevel TIFF: tif1.tif with its photometric interpretation set to 0 (the bits stay).
data = bytearray(open("tif1.tif", "rb").read())
end = "<" if data[:2] == b"II" else ">"
ifd = struct.unpack(end + "I", data[4:8])[0]
for i in range(struct.unpack(end + "H", data[ifd:ifd + 2])[0]):
    at = ifd + 2 + 12 * i
    if struct.unpack(end + "H", data[at:at + 2])[0] == 262:
        data[at + 8:at + 10] = struct.pack(end + "H", 0)
open("tif1white.tif", "wb").write(bytes(data))
PY
