"""Prints the seven fields of a file's ID3v2 tag as mutagen reads them, in
the terms of our reading rules: read_fields_with_mutagen.py FILE

Seven lines, each the hex digits of a field's UTF-8 bytes, trimmed of bytes
0 to 32: title, artist, album (values joined by " / "), track (the number
before "/", 1 to 255, else empty, with "/" and the total after it where
that is a number above 0), year (the first four characters of the
recording time, or else of the release time, when they are digits), genre (mutagen's genre names joined by " / "),
comment (the last comment frame with an empty description). "none" alone
when mutagen finds no tag.
"""
import sys

from mutagen.id3 import ID3, ID3NoHeaderError

try:
    tag = ID3(sys.argv[1])
except ID3NoHeaderError:
    print("none")
    sys.exit(0)


def joined(key):
    frame = tag.get(key)
    return " / ".join(str(t) for t in frame.text) if frame else ""


number, _, total = joined("TRCK").partition("/")
number, total = number.strip(), total.strip()
track = str(int(number)) if number.isdigit() and 1 <= int(number) <= 255 else ""
if track and total.isdigit() and int(total) > 0:
    track += "/" + str(int(total))
year = joined("TDRC") or joined("TDRL")
year = year[:4] if year[:4].isdigit() else year
genre = tag.get("TCON")
comments = [f for f in tag.getall("COMM") if f.desc == ""]
fields = [joined("TIT2"), joined("TPE1"), joined("TALB"), track, year,
          " / ".join(genre.genres) if genre else "",
          " / ".join(comments[-1].text) if comments else ""]
for field in fields:
    print(field.encode("utf-8", "surrogatepass").strip(bytes(range(33))).hex())
