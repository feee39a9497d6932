"""Tags a file with mutagen: write_with_mutagen.py FILE VERSION ENCODING JSON

JSON maps frame ids to lists of texts (several values of one frame), and
"COMM" to a list of [description, text] pairs, one comment frame each. Every
frame is written in the given encoding (0 Latin-1, 1 UTF-16, 2 UTF-16BE,
3 UTF-8); mutagen adds its usual padding.
"""
import json
import sys

from mutagen import id3

path, version, encoding, fields = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), json.loads(sys.argv[4])
tag = id3.ID3()
for frame_id, values in fields.items():
    if frame_id == "COMM":
        for desc, text in values:
            tag.add(id3.COMM(encoding=encoding, lang="eng", desc=desc, text=text))
    else:
        tag.add(getattr(id3, frame_id)(encoding=encoding, text=values))
tag.save(path, v2_version=version)
