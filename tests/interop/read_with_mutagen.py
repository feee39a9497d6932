"""Prints what mutagen finds in the ID3v2 tag of a file.

First line: "tag", TAB, the version as "2.3", or "none" alone when mutagen
finds no ID3v2 tag. Then one line a frame: its id, then TAB-separated
fields, each text as the hex digits of its UTF-8 bytes, so that every
character comes through exactly (an unpaired surrogate as the three bytes
that encode it). A comment gives language, description and text. Frames are kept as stored (translate=False), so that a version-3
TYER is not turned into a version-4 TDRC.
"""
import sys

from mutagen.id3 import ID3, ID3NoHeaderError


def hexed(text):
    return str(text).encode("utf-8", "surrogatepass").hex()


try:
    tag = ID3(sys.argv[1], translate=False)
except ID3NoHeaderError:
    print("none")
    sys.exit(0)

print("tag", "%d.%d" % (tag.version[0], tag.version[1]), sep="\t")
for frame in tag.values():
    if frame.FrameID == "COMM":
        fields = [frame.lang, frame.desc] + list(frame.text)
    elif hasattr(frame, "text"):
        fields = list(frame.text)
    else:
        fields = []
    print(frame.FrameID, *[hexed(f) for f in fields], sep="\t")
