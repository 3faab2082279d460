# Writes tiny.gif: a 4 by 3 GIF89a picture, top row red, middle row green,
# bottom row blue, with the colour of palette index 3 (white) transparent in the
# last pixel. Every pixel code is followed by a clear code, so that the LZW code
# width stays at 3 bits and no table is needed.
import struct

width, height = 4, 3
palette = [(255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 255)]
pixels = [0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 3]

out = bytearray(b"GIF89a")
out += struct.pack("<HHBBB", width, height, 0x80 | 0x01, 0, 0)  # global table of 4 colours
for r, g, b in palette:
    out += bytes([r, g, b])
out += bytes([0x21, 0xF9, 4, 0x01, 0, 0, 3, 0])                 # transparent index 3
out += bytes([0x2C]) + struct.pack("<HHHHB", 0, 0, width, height, 0)

clear, end = 4, 5
codes = []
for p in pixels:
    codes += [clear, p]
codes.append(end)
bits, nbits, data = 0, 0, bytearray()
for c in codes:
    bits |= c << nbits
    nbits += 3
    while nbits >= 8:
        data.append(bits & 0xFF)
        bits >>= 8
        nbits -= 8
if nbits:
    data.append(bits & 0xFF)
out += bytes([2])                                                # minimum code size
for i in range(0, len(data), 255):
    chunk = data[i:i + 255]
    out += bytes([len(chunk)]) + chunk
out += bytes([0, 0x3B])
open("tiny.gif", "wb").write(out)
