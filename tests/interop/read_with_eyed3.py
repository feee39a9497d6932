"""Prints what eyeD3 finds in the ID3v2 tag of a file, in the same form as
read_with_mutagen.py: "tag" and the version, or "none"; then one line a
frame, its id and its texts in hex of their UTF-8 bytes, a comment as
language, description and text. eyeD3 keeps a version-3 tag's frames under
their own ids.
"""
import logging
import sys

import eyed3

logging.disable(logging.CRITICAL)


def hexed(text):
    # The language comes as bytes.
    if isinstance(text, bytes):
        text = text.decode("latin-1")
    return str(text).encode("utf-8", "surrogatepass").hex()


audio = eyed3.load(sys.argv[1])
tag = audio.tag if audio else None
if tag is None or tag.version[0] != 2:
    print("none")
    sys.exit(0)

print("tag", "%d.%d" % (tag.version[0], tag.version[1]), sep="\t")
for frames in tag.frame_set.values():
    for frame in frames:
        if frame.id == b"COMM":
            fields = [frame.lang, frame.description, frame.text]
        elif hasattr(frame, "text"):
            fields = [frame.text]
        else:
            fields = []
        print(frame.id.decode("latin-1"), *[hexed(f) for f in fields], sep="\t")
