"""Prints, as mutagen reads them, the frames of a file's ID3v2 tag other
than those of the seven fields: read_other_frames_with_mutagen.py FILE

One line a frame, in the tag's order: its id, then each of its fields but
the text encoding as name=value, texts in UTF-8, binary data as the SHA-256
of its bytes. The frames of the seven fields (TIT2, TPE1, TALB, TRCK, TYER,
TCON and the comments without a description) are left out, and so are the
day and time of the year (TDAT, TIME), which a save writes from a
version-2.4 recording date; so is the text encoding, which a save may
change. Values of a version-2.4 text frame are
joined by "/", as a version-2.3 tag holds them. "none" alone when mutagen
finds no tag.
"""
import hashlib
import sys

from mutagen.id3 import ID3, ID3NoHeaderError

SEVEN = {"TIT2", "TPE1", "TALB", "TRCK", "TYER", "TDAT", "TIME", "TCON"}

try:
    tag = ID3(sys.argv[1], translate=False)
except ID3NoHeaderError:
    print("none")
    sys.exit(0)


def shown(value):
    if isinstance(value, bytes):
        return "sha256:" + hashlib.sha256(value).hexdigest()
    if isinstance(value, list):
        return "/".join(str(v) for v in value)
    return str(value)


for frame in tag.values():
    if frame.FrameID in SEVEN or (frame.FrameID == "COMM" and frame.desc == ""):
        continue
    layout = list(frame._framespec) + list(getattr(frame, "_optionalspec", []))
    names = [part.name for part in layout if part.name != "encoding" and hasattr(frame, part.name)]
    fields = ["%s=%s" % (name, shown(getattr(frame, name))) for name in names]
    print(frame.FrameID, *fields, sep="\t")
