// One rewrite under the fault shim:
//   fault_runner FILE TITLE             gives FILE a tag holding TITLE
//   fault_runner FILE TITLE --keeping   the same, keeping the old tag's
//                                       other frames, as a Save does
//   fault_runner FILE                   removes the tag of FILE
// Only the rewrite itself runs with the shim armed. Exit status: 0 when it
// gave true, 1 when it gave false, 2 when the shim is not loaded. The kind
// of the failure, a number, is written to the file LUMBREL_FAULT_REASON
// names, where it names one.
#include "tag/ID3v2.h"
#include "tag/ReplaceTag.h"
#include "tag/TagWriting.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

int main(int argc, char** argv)
{
    const bool keeping = argc == 4 && std::string(argv[3]) == "--keeping";
    if (argc != 2 && argc != 3 && !keeping)
        return 2;
    using Switch = void (*)();
    const auto arm = reinterpret_cast<Switch>(::dlsym(RTLD_DEFAULT, "LumbrelFaultArm"));
    const auto disarm = reinterpret_cast<Switch>(::dlsym(RTLD_DEFAULT, "LumbrelFaultDisarm"));
    if (arm == nullptr || disarm == nullptr) {
        std::fprintf(stderr, "fault_runner: the fault shim is not preloaded\n");
        return 2;
    }

    const std::string path = argv[1];
    std::optional<std::string> newTag;
    if (argc == 3) {
        TID3v2 tag;
        tag.SetTitle(argv[2]);
        newTag = ID3v2::BuildTag(tag);
        if (!newTag)
            return 2;
    }
    TID3v2 saved;
    if (keeping)
        saved.SetTitle(argv[2]);
    arm();
    ID3v2::Failure why;
    const bool done = keeping ? saved.WriteTag(path) : ID3v2::ReplaceTag(path, newTag ? &*newTag : nullptr, why);
    disarm();
    if (keeping)
        why = saved.LastFailure();
    if (const char* reason = std::getenv("LUMBREL_FAULT_REASON")) {
        if (std::FILE* out = std::fopen(reason, "w")) {
            std::fprintf(out, "%d\n", static_cast<int>(why.kind));
            std::fclose(out);
        }
    }
    return done ? 0 : 1;
}
