#!/usr/bin/env python3
"""Draws the example questionnaire's picture and short movie.

The picture is a PNG; the movie a two-second Motion-JPEG AVI (160 by 120, ten
frames a second), a ball crossing a gradient, which the program's media engine
plays without further codecs. Needs ImageMagick's `convert`.

    examples/src/make_media.py examples/Reading\\ Habits
"""
import os
import struct
import subprocess
import sys
import tempfile

WIDTH, HEIGHT, FPS, FRAMES = 160, 120, 10, 20
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"  # fonts-dejavu-core


def convert(*args):
    subprocess.run(["convert", *args], check=True)


def frame(path, i):
    x = 10 + i * (WIDTH - 40) // (FRAMES - 1)
    convert("-size", f"{WIDTH}x{HEIGHT}", "gradient:#1d4e89-#7fb7e6",
            "-fill", "#f6c453", "-draw", f"circle {x + 10},60 {x + 10},70",
            "-fill", "white", "-font", FONT, "-pointsize", "12", "-draw", f"text 6,112 'frame {i + 1}'",
            "-quality", "85", path)


def chunk(fourcc, data):
    pad = b"\0" if len(data) % 2 else b""
    return fourcc + struct.pack("<I", len(data)) + data + pad


def lst(kind, body):
    return chunk(b"LIST", kind + body)


def avi(jpegs):
    usec = 1000000 // FPS
    biggest = max(len(j) for j in jpegs)
    avih = struct.pack("<IIIIIIIIII4I", usec, biggest * FPS, 0, 0x10, len(jpegs), 0, 1, biggest,
                       WIDTH, HEIGHT, 0, 0, 0, 0)
    strh = struct.pack("<4s4sIHHIIIIIIIIhhhh", b"vids", b"MJPG", 0, 0, 0, 0, 1, FPS, 0, len(jpegs),
                       biggest, 0xFFFFFFFF, 0, 0, 0, WIDTH, HEIGHT)
    strf = struct.pack("<IiiHH4sIiiII", 40, WIDTH, HEIGHT, 1, 24, b"MJPG", WIDTH * HEIGHT * 3, 0, 0, 0, 0)
    hdrl = lst(b"hdrl", chunk(b"avih", avih) + lst(b"strl", chunk(b"strh", strh) + chunk(b"strf", strf)))
    movi_body = b""
    index = b""
    offset = 4
    for j in jpegs:
        c = chunk(b"00dc", j)
        index += struct.pack("<4sIII", b"00dc", 0x10, offset, len(j))
        offset += len(c)
        movi_body += c
    body = b"AVI " + hdrl + lst(b"movi", movi_body) + chunk(b"idx1", index)
    return b"RIFF" + struct.pack("<I", len(body)) + body


def main():
    folder = sys.argv[1]
    images = os.path.join(folder, "Images")
    videos = os.path.join(folder, "Videos")
    os.makedirs(images, exist_ok=True)
    os.makedirs(videos, exist_ok=True)
    convert("-size", "320x180", "gradient:#f2e6c9-#c9a66b", "-fill", "#5b3a1a", "-font", FONT, "-pointsize", "22",
            "-gravity", "center", "-draw", "text 0,0 'A shelf of books'", os.path.join(images, "shelf.png"))
    for name, colour in (("cat.png", "#c0504d"), ("dog.png", "#4f81bd"), ("fish.png", "#9bbb59")):
        label = name.split(".")[0]
        convert("-size", "120x90", f"xc:{colour}", "-fill", "white", "-font", FONT, "-pointsize", "20", "-gravity", "center",
                "-draw", f"text 0,0 '{label}'", os.path.join(images, name))
    with tempfile.TemporaryDirectory() as tmp:
        jpegs = []
        for i in range(FRAMES):
            path = os.path.join(tmp, f"{i}.jpg")
            frame(path, i)
            with open(path, "rb") as f:
                jpegs.append(f.read())
    with open(os.path.join(videos, "ball.avi"), "wb") as f:
        f.write(avi(jpegs))


if __name__ == "__main__":
    main()
