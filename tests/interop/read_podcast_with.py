"""Prints what one independent reader finds of a podcast's chapters, dates
and people in a file's ID3v2 tag: read_podcast_with.py READER FILE [TAGLIB]

READER is mutagen, eyed3, ffprobe, exiftool or taglib (TAGLIB: the path of
read_frames_with_taglib). Four kinds of line, apart by tabs, texts in UTF-8:
  chapter    one chapter or table of contents as the reader gives it, its
             frames inside it after it; chapters sorted by their element
             id (by their start for ffprobe, which gives no id)
  recording  the recording date as the reader gives it
  original   the original release date
  people     the roles and names of the people lists, TIPL's then TMCL's
A reader that does not read one of them gives it empty: eyeD3 reads no
people list of version 2.3, ffprobe and exiftool no chapters' frames.
"""
import json
import logging
import subprocess
import sys

from frame_values import shown


def report(chapters, recording, original, people):
    for chapter in sorted(chapters):
        print("chapter", chapter.replace("\n", "\\n"), sep="\t")
    print("recording", recording, sep="\t")
    print("original", original, sep="\t")
    print("people", "/".join(people), sep="\t")


def with_mutagen(path):
    from mutagen.id3 import ID3

    tag = ID3(path)

    def fields(frame):
        layout = list(frame._framespec) + list(getattr(frame, "_optionalspec", []))
        names = [p.name for p in layout if p.name not in ("encoding", "sub_frames") and hasattr(frame, p.name)]
        return "\t".join([frame.FrameID] + ["%s=%s" % (n, shown(getattr(frame, n))) for n in names])

    chapters = []
    for frame in tag.values():
        if frame.FrameID in ("CHAP", "CTOC"):
            inside = [fields(f) for f in frame.sub_frames.values()]
            chapters.append(" | ".join([fields(frame)] + inside))
    people = []
    for kind in ("TIPL", "TMCL"):
        for frame in tag.getall(kind):
            for role, name in frame.people:
                people += [role, name]
    dates = {key: "/".join(str(t) for t in tag[key].text) if key in tag else "" for key in ("TDRC", "TDOR")}
    report(chapters, dates["TDRC"], dates["TDOR"], people)


def with_eyed3(path):
    import eyed3

    logging.disable(logging.CRITICAL)
    tag = eyed3.load(path).tag

    def inside(frames):
        lines = []
        for fid, those in frames.items():
            for f in those:
                if hasattr(f, "image_data"):
                    lines.append("%s\t%s\t%s\t%s" % (fid.decode(), f.mime_type, f.description, shown(f.image_data)))
                else:
                    lines.append("%s\t%s" % (fid.decode(), getattr(f, "text", "")))
        return lines

    chapters = []
    for c in tag.chapters:
        head = "CHAP\t%s\t%s\t%s" % (c.element_id.decode(), c.times.start, c.times.end)
        chapters.append(" | ".join([head] + inside(c.sub_frames)))
    for toc in tag.table_of_contents:
        chapters.append("CTOC\t%s\t%s\t%s\t%s\t%s" % (toc.element_id.decode(), toc.toplevel, toc.ordered,
                                                   "/".join(i.decode() for i in toc.child_ids), toc.description))
    # eyeD3 refuses a version-2.3 TDAT, so the years are what it reads alike.
    year = lambda date: str(date.year) if date else ""
    report(chapters, year(tag.recording_date), year(tag.original_release_date), [])


def with_ffprobe(path):
    run = subprocess.run(["ffprobe", "-v", "error", "-show_chapters", "-show_entries", "format_tags", "-of", "json",
                          path], capture_output=True, check=True, text=True)
    found = json.loads(run.stdout)
    chapters = []
    for c in found.get("chapters", []):
        tags = "\t".join("%s=%s" % kv for kv in sorted(c.get("tags", {}).items()))
        chapters.append("%012d\t%012d\t%s" % (c["start"], c["end"], tags))
    tags = found.get("format", {}).get("tags", {})
    # Version 4 separates the time by "T", ffmpeg's own joining of the
    # version-3 pieces by a space.
    report(chapters, tags.get("date", "").replace("T", " "), tags.get("TDOR", ""), [])


def with_exiftool(path):
    run = subprocess.run(["exiftool", "-j", "-ID3:all", path], capture_output=True, check=True, text=True)
    tags = json.loads(run.stdout)[0]
    # One form for both versions: the year, then "DDMM" and "HHMM" where given.
    recording = ""
    if "RecordingTime" in tags:
        parts = str(tags["RecordingTime"]).replace(" ", ":").split(":")
        recording = " ".join([parts[0]] + ([parts[2] + parts[1]] if len(parts) > 2 else []) +
                             ([parts[3] + parts[4]] if len(parts) > 4 else []))
    elif "Year" in tags:
        recording = " ".join(str(tags[k]) for k in ("Year", "Date", "Time") if k in tags)
    original = str(tags.get("OriginalReleaseTime", tags.get("OriginalReleaseYear", "")))[:4]
    people = [str(tags[k]) for k in ("InvolvedPeople", "MusicianCredits") if k in tags]
    report([], recording, original, people)


def with_taglib(path, program):
    run = subprocess.run([program, path], capture_output=True, check=True, text=True)
    chapters, values = [], {"TDRC": [], "TDOR": [], "TIPL": [], "TMCL": []}
    for line in run.stdout.splitlines():
        if line.startswith("  ") and chapters:
            chapters[-1] += " | " + line.strip()
            continue
        fields = line.split("\t")
        if fields[0] in ("CHAP", "CTOC"):
            chapters.append(line)
        elif fields[0] in values:
            values[fields[0]].append("/".join(fields[1:]))
    # TagLib gives the dates of every frame that holds one, in the tag's
    # order: each of them here.
    report(chapters, " | ".join(values["TDRC"]), " | ".join(values["TDOR"]),
           [v for v in values["TIPL"] + values["TMCL"] if v])


reader, path = sys.argv[1], sys.argv[2]
if reader == "taglib":
    with_taglib(path, sys.argv[3])
else:
    {"mutagen": with_mutagen, "eyed3": with_eyed3, "ffprobe": with_ffprobe, "exiftool": with_exiftool}[reader](path)
