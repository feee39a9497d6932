"""Prints everything one independent reader finds in a file's ID3v2 tag:
read_every_frame_with.py READER FILE [TAGLIB]

READER is mutagen, eyed3, ffprobe, exiftool or taglib (TAGLIB: the path of
read_frames_with_taglib). One line an entry, sorted, texts in UTF-8 and
binary data as the SHA-256 of its bytes: a frame with each of its fields
as name=value (mutagen, eyeD3), a tag as the reader names it (ffprobe,
exiftool), a frame as read_frames_with_taglib prints it (TagLib).

What a Save changes by design is left out or put in the form a Save
writes, so that a file reads the same before and after one: the text
encodings, the padding, the version-3 tag's own version line, the
language of the comment without a description ("eng" whatever it was),
the track's numbers ("03/12" as "3/12") and a genre given by number (its
name).
"""
import json
import logging
import subprocess
import sys

from frame_values import shown


def track(value):
    return "/".join(part.lstrip("0") or part[-1:] for part in value.split("/"))


def with_mutagen(path):
    from mutagen.id3 import ID3

    lines = []
    for frame in ID3(path, translate=False).values():
        layout = list(frame._framespec) + list(getattr(frame, "_optionalspec", []))
        names = [p.name for p in layout if p.name != "encoding" and hasattr(frame, p.name)]
        values = {n: shown(getattr(frame, n)) for n in names}
        if frame.FrameID == "COMM" and frame.desc == "":
            values["lang"] = "eng"
        if frame.FrameID == "TCON":
            values["text"] = "/".join(frame.genres)
        if frame.FrameID == "TRCK":
            values["text"] = track(values["text"])
        lines.append("\t".join([frame.FrameID] + ["%s=%s" % (n, values[n]) for n in names]))
    return lines


def with_eyed3(path):
    import eyed3

    logging.disable(logging.CRITICAL)
    tag = eyed3.load(path).tag
    # Each frame's fields as eyeD3 decodes them; the raw bytes of a frame it
    # has no fields for.
    known = ("lang", "description", "text", "mime_type", "picture_type", "image_data", "owner_id", "uniq_id",
             "email", "rating", "count", "url")
    lines = []
    for frames in tag.frame_set.values():
        for frame in frames:
            fields = [(n, getattr(frame, n)) for n in known if hasattr(frame, n)]
            if frame.id == b"COMM" and frame.description == "":
                fields = [(n, b"eng" if n == "lang" else v) for n, v in fields]
            if frame.id == b"TCON":
                fields = [("genre", tag.genre.name if tag.genre else "")]
            if frame.id == b"TRCK":
                fields = [("text", track(frame.text))]
            if not fields:
                fields = [("data", frame.data)]
            fields = [(n, v.decode("latin-1") if n == "lang" else v) for n, v in fields]
            lines.append("\t".join([frame.id.decode()] + ["%s=%s" % (n, shown(v)) for n, v in fields]))
    return lines


def with_ffprobe(path):
    run = subprocess.run(["ffprobe", "-v", "error", "-show_entries", "format_tags:stream=codec_name:stream_tags:"
                          "stream_disposition=attached_pic", "-of", "json", path],
                         capture_output=True, check=True, text=True)
    found = json.loads(run.stdout)
    tags = found.get("format", {}).get("tags", {})
    lines = ["format\t%s=%s" % (k, track(v) if k == "track" else v) for k, v in tags.items()]
    for stream in found.get("streams", []):
        if stream.get("disposition", {}).get("attached_pic"):
            tags = "\t".join("%s=%s" % kv for kv in sorted(stream.get("tags", {}).items()))
            lines.append("picture\t%s\t%s" % (stream["codec_name"], tags))
    return lines


def with_exiftool(path):
    run = subprocess.run(["exiftool", "-a", "-G1", "-args", "-charset", "utf8", "-ID3:all", path],
                         capture_output=True, check=True, text=True)
    lines = []
    for line in run.stdout.splitlines():
        name, _, value = line[1:].partition("=")
        if name.startswith("ID3v2_"):
            lines.append("%s=%s" % (name, track(value) if name.endswith(":Track") else value))
    # exiftool gives the size of a picture alone, unless asked for its bytes.
    picture = subprocess.run(["exiftool", "-b", "-Picture", path], capture_output=True, check=True).stdout
    if picture:
        lines.append("picture\t" + shown(picture))
    return lines


def with_taglib(path, program):
    run = subprocess.run([program, path], capture_output=True, check=True, text=True)
    lines = []
    for line in run.stdout.splitlines():
        fields = line.split("\t")
        if fields[0] == "COMM" and len(fields) > 2 and fields[2] == "":
            fields[1] = "eng"
        if fields[0] == "TRCK":
            fields[1:] = [track(f) for f in fields[1:]]
        if fields[0] != "tag":
            lines.append("\t".join(fields))
    return lines


reader, path = sys.argv[1], sys.argv[2]
if reader == "taglib":
    found = with_taglib(path, sys.argv[3])
else:
    found = {"mutagen": with_mutagen, "eyed3": with_eyed3, "ffprobe": with_ffprobe,
             "exiftool": with_exiftool}[reader](path)
for line in sorted(found):
    print(line.replace("\n", "\\n"))
