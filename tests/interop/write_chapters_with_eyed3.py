"""Tags a file as a podcast's episodes are tagged, with eyeD3, in version
2.4: write_chapters_with_eyed3.py FILE COVER

A table of contents and two chapters, each with a title and a subtitle,
the first with a picture (the JPEG file COVER) too; a recording date with
its day and an original release date.
"""
import logging
import sys

import eyed3
from eyed3.id3 import ID3_V2_4, frames
from eyed3.id3.tag import Tag

logging.disable(logging.CRITICAL)

path, cover = sys.argv[1], sys.argv[2]
with open(cover, "rb") as f:
    jpeg = f.read()
tag = Tag()
tag.title = "Episode 7"
tag.artist = "The Lumbrels"
tag.recording_date = eyed3.core.Date(2001, 5, 6)
tag.original_release_date = eyed3.core.Date(1990, 2, 3)
first = tag.chapters.set(b"ch1", (0, 1500))
first.title = "Wel" + "l" * 130 + "come"
first.subtitle = "Über alles"
picture = frames.ImageFrame(image_data=jpeg, mime_type="image/jpeg", description="Chapter picture",
                            picture_type=frames.ImageFrame.FRONT_COVER)
first.sub_frames[frames.IMAGE_FID] = picture
second = tag.chapters.set(b"ch2", (1500, 3000))
second.title = "Goodbye"
second.subtitle = "Ωmega"
toc = tag.table_of_contents.set(b"toc", toplevel=True, child_ids=[b"ch1", b"ch2"], description="Contents")
tag.save(path, version=ID3_V2_4)
