/*
 * Builds the table of readers once; each entry's check looks for its module, program or path only
 * when called, and answers with an empty text or with what to name in the skip message.
 */
#include "ScriptReaders.h"

#include "Programs.h"

namespace interop {

namespace {

std::function<std::string()> NeedModule(const std::string& module, const std::string& package)
{
    // Captures by copy, because the check outlives this call and its arguments; each call starts
    // python again.
    return [=] { return PythonHas(module) ? "" : package; };
}

std::function<std::string()> NeedProgram(const std::string& program)
{
    return [=] { return FindProgram(program) ? "" : "the " + program + " command"; };
}

}  // namespace

const std::vector<ScriptReader>& ScriptReaders()
{
    static const std::vector<ScriptReader> readers = {
        {"mutagen", NeedModule("mutagen", "python3-mutagen")},
        {"eyed3", NeedModule("eyed3", "eyed3")},
        {"ffprobe", NeedProgram("ffprobe")},
        {"exiftool", NeedProgram("exiftool")},
        {"taglib",
         [] { return TagLibReader().empty() ? std::string("libtag1-dev (TagLib, through a small reader)") : ""; }},
    };
    return readers;
}

const std::string& TagLibReader()
{
#ifdef LUMBREL_TAGLIB_READER
    static const std::string reader = LUMBREL_TAGLIB_READER;
#else
    // Stays empty, so the "taglib" entry's check reports its package as missing.
    static const std::string reader;
#endif
    return reader;
}

}  // namespace interop
