# Writes late.avi: a Motion-JPEG AVI of 160 by 120 at one picture a second whose
# first 60 pictures are empty, so that the first one shown (the first picture of
# ball.avi, the example's clip) is due only after a minute of playing. The media
# engine reports the size of a movie in an AVI file only with its first picture,
# which must be had without playing for that minute. Run from this folder:
# python3 make_late.py
import struct

WIDTH, HEIGHT, FPS, EMPTY = 160, 120, 1, 60

ball = open("ball.avi", "rb").read()
at = ball.index(b"00dc")
size = struct.unpack("<I", ball[at + 4:at + 8])[0]
jpeg = ball[at + 8:at + 8 + size]


def chunk(fourcc, data):
    return fourcc + struct.pack("<I", len(data)) + data + (b"\0" if len(data) % 2 else b"")


def lst(kind, body):
    return chunk(b"LIST", kind + body)


frames = [b""] * EMPTY + [jpeg]
biggest = max(len(f) for f in frames)
avih = struct.pack("<IIIIIIIIII4I", 1000000 // FPS, biggest * FPS, 0, 0x10, len(frames), 0, 1, biggest,
                   WIDTH, HEIGHT, 0, 0, 0, 0)
strh = struct.pack("<4s4sIHHIIIIIIIIhhhh", b"vids", b"MJPG", 0, 0, 0, 0, 1, FPS, 0, len(frames), biggest,
                   0xFFFFFFFF, 0, 0, 0, WIDTH, HEIGHT)
strf = struct.pack("<IiiHH4sIiiII", 40, WIDTH, HEIGHT, 1, 24, b"MJPG", WIDTH * HEIGHT * 3, 0, 0, 0, 0)
hdrl = lst(b"hdrl", chunk(b"avih", avih) + lst(b"strl", chunk(b"strh", strh) + chunk(b"strf", strf)))
movi, index, offset = b"", b"", 4
for f in frames:
    c = chunk(b"00dc", f)
    index += struct.pack("<4sIII", b"00dc", 0x10, offset, len(f))
    offset += len(c)
    movi += c
body = b"AVI " + hdrl + lst(b"movi", movi) + chunk(b"idx1", index)
open("late.avi", "wb").write(b"RIFF" + struct.pack("<I", len(body)) + body)
