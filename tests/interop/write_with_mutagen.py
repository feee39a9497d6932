"""Tags a file with mutagen: write_with_mutagen.py FILE VERSION ID HEX...

Each ID is a frame id and HEX the hex digits of its Latin-1 text; for COMM
the text is the description, a zero byte and the comment. Every frame is
written in the Latin-1 encoding (0); mutagen adds its usual padding.
"""
import sys

from mutagen import id3

path, version, pairs = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
tag = id3.ID3()
for frame_id, hex_text in zip(pairs[0::2], pairs[1::2]):
    text = bytes.fromhex(hex_text).decode("latin-1")
    if frame_id == "COMM":
        desc, _, comment = text.partition("\0")
        tag.add(id3.COMM(encoding=id3.Encoding.LATIN1, lang="eng", desc=desc, text=comment))
    else:
        tag.add(getattr(id3, frame_id)(encoding=id3.Encoding.LATIN1, text=text))
tag.save(path, v2_version=version)
