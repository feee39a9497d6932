"""Tags a file as a podcast's episodes are tagged, with mutagen, in
version 2.4: write_chapters_with_mutagen.py FILE ENCODING COVER

A table of contents and three chapters, with titles long and short (their
frames 127, 128 and more bytes), a subtitle, a link and a picture (the
JPEG file COVER); a recording date with its day and time, an original
release date, and the people who made it (TIPL) and played on it (TMCL).
"""
import sys

from mutagen import id3

path, encoding, cover = sys.argv[1], int(sys.argv[2]), sys.argv[3]
with open(cover, "rb") as f:
    jpeg = f.read()
e = encoding
tag = id3.ID3()
tag.add(id3.TIT2(encoding=e, text="Episode 12"))
tag.add(id3.TPE1(encoding=e, text="The Lumbrels"))
tag.add(id3.TDRC(encoding=e, text="2001-05-06T07:08"))
tag.add(id3.TDOR(encoding=e, text="1990-02-03"))
tag.add(id3.TIPL(encoding=e, people=[["producer", "P. Roducer"], ["mix", "M. Ixer"]]))
tag.add(id3.TMCL(encoding=e, people=[["guitar", "Zoë"], ["bass", "Ёжик"]]))
tag.add(id3.CTOC(element_id="toc", flags=id3.CTOCFlags.TOP_LEVEL | id3.CTOCFlags.ORDERED,
                 child_element_ids=["ch1", "ch2", "ch3"],
                 sub_frames=[id3.TIT2(encoding=e, text="Contents")]))
# In Latin-1 a title of 126 characters makes a frame of 127 bytes, one of
# 127 a frame of 128.
tag.add(id3.CHAP(element_id="ch1", start_time=0, end_time=1000, start_offset=0xFFFFFFFF, end_offset=0xFFFFFFFF,
                 sub_frames=[id3.TIT2(encoding=e, text="Intro " + "a" * 120),
                             id3.APIC(encoding=e, mime="image/jpeg", type=3, desc="Chapter picture", data=jpeg)]))
tag.add(id3.CHAP(element_id="ch2", start_time=1000, end_time=2000, start_offset=0xFFFFFFFF, end_offset=0xFFFFFFFF,
                 sub_frames=[id3.TIT2(encoding=e, text="Talk " + "b" * 122),
                             id3.TIT3(encoding=e, text="Über alles — Ωmega"),
                             id3.WXXX(encoding=e, desc="chapter url", url="http://example.org/2")]))
tag.add(id3.CHAP(element_id="ch3", start_time=2000, end_time=3000, start_offset=0xFFFFFFFF, end_offset=0xFFFFFFFF,
                 sub_frames=[id3.TIT2(encoding=e, text="Outro")]))
tag.save(path, v2_version=4)
