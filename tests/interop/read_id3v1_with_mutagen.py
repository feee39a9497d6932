"""Prints what mutagen finds in the ID3v1 tag of a file, its last 128 bytes.

"none" alone when there is none; otherwise one line a field: the frame id
mutagen gives it, TAB, its text as the hex digits of its UTF-8 bytes.
"""
import sys

from mutagen.id3 import ParseID3v1

with open(sys.argv[1], "rb") as song:
    song.seek(0, 2)
    size = song.tell()
    song.seek(max(0, size - 128))
    frames = ParseID3v1(song.read())

if frames is None:
    print("none")
    sys.exit(0)
for frame_id, frame in sorted(frames.items()):
    print(frame_id, str(frame).encode("utf-8").hex(), sep="\t")
