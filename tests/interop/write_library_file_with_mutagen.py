"""Tags a file as a music library's files are tagged, with mutagen:
write_library_file_with_mutagen.py FILE VERSION ENCODING COVER

The seven fields with a track total and a full recording date, then a
cover (the JPEG file COVER), lyrics, ReplayGain and MusicBrainz values, a
rating, a disc number, a composer, an album artist and described comments.
"""
import sys

from mutagen import id3

path, version, encoding, cover = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
with open(cover, "rb") as f:
    jpeg = f.read()
tag = id3.ID3()
e = encoding
tag.add(id3.TIT2(encoding=e, text="Morning Song"))
tag.add(id3.TPE1(encoding=e, text="The Lumbrels"))
tag.add(id3.TALB(encoding=e, text="First Light"))
tag.add(id3.TRCK(encoding=e, text="3/12"))
tag.add(id3.TDRC(encoding=e, text="1992-03-15"))
tag.add(id3.TCON(encoding=e, text="Rock"))
tag.add(id3.COMM(encoding=e, lang="eng", desc="", text="Nice one"))
tag.add(id3.APIC(encoding=e, mime="image/jpeg", type=3, desc="Cover (front)", data=jpeg))
tag.add(id3.USLT(encoding=e, lang="eng", desc="", text="La la la\nLa la — lumbrel"))
tag.add(id3.TXXX(encoding=e, desc="REPLAYGAIN_TRACK_GAIN", text="-6.48 dB"))
tag.add(id3.TXXX(encoding=e, desc="MusicBrainz Album Id", text="7c1a-4b"))
tag.add(id3.UFID(owner="http://musicbrainz.org", data=b"2f3e-5a"))
tag.add(id3.POPM(email="user@example.org", rating=196, count=7))
tag.add(id3.TPOS(encoding=e, text="1/2"))
tag.add(id3.TCOM(encoding=e, text="Zoë Composer"))
tag.add(id3.TPE2(encoding=e, text="Various Artists"))
tag.add(id3.COMM(encoding=e, lang="eng", desc="iTunNORM", text=" 0000021D 00000230"))
tag.add(id3.COMM(encoding=e, lang="eng", desc="ID3v1 Comment", text="old one"))
# mutagen keeps version-4 frames (TDRC) in a version-3 tag unless asked to
# convert them, as its documentation tells every caller to.
if version == 3:
    tag.update_to_v23()
tag.save(path, v2_version=version)
