/*
 * Picks from the system's mount table the places to offer in a drive list. The table is split into
 * lines and blank-separated fields, and the mount points are unescaped, filtered, sorted and freed
 * of repeats before the root is put in front. The search for the deepest match finds the home
 * folder's volume among all mount points, and serves callers with a list of their own.
 */
#include "app/disk/Volumes.h"

#include "app/disk/FileSystem.h"
#include "app/disk/Paths.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

// Mount tables write blank, tab, newline and backslash in names as a
// backslash and three octal digits.
std::string UnescapeMountField(std::string_view field)
{
    std::string text;
    for (std::size_t i = 0; i < field.size(); ++i) {
        const auto isOctal = [](char c) { return c >= '0' && c <= '7'; };
        if (field[i] == '\\' && i + 3 < field.size() && isOctal(field[i + 1]) && isOctal(field[i + 2]) &&
            isOctal(field[i + 3])) {
            // The digits are base eight: \040 gives 0 * 64 + 4 * 8 + 0 = 32, a blank.
            const int value = (field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0');
            text.push_back(static_cast<char>(value));
            i += 3;
        } else {
            text.push_back(field[i]);
        }
    }
    return text;
}

bool IsMediaFolder(const std::string& mountPoint)
{
    for (const char* parent : {"/media", "/mnt", "/run/media"}) {
        if (mountPoint != parent && IsWithin(mountPoint, parent))
            return true;
    }
    return false;
}

}  // namespace

std::string HomeFolder()
{
    if (const passwd* user = getpwuid(getuid()); user != nullptr && user->pw_dir != nullptr)
        return user->pw_dir;
    return {};
}

std::vector<std::string> BrowsableVolumes(std::string_view mountTable, const std::string& homeFolder)
{
    std::vector<std::string> mountPoints;
    std::istringstream lines{std::string(mountTable)};
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string device;
        std::string mountPoint;
        // Unescaped only after the split, as a blank restored earlier would cut the name in two.
        if (fields >> device >> mountPoint)
            mountPoints.push_back(UnescapeMountField(mountPoint));
    }

    std::vector<std::string> volumes;
    // With / and /home mounted, the home folder /home/user gives /home; with / alone it gives the
    // root, which the loop passes over.
    const std::string homeVolume = homeFolder.empty() ? std::string() : VolumeOf(mountPoints, homeFolder);
    for (const std::string& mountPoint : mountPoints) {
        if (mountPoint != "/" && (mountPoint == homeVolume || IsMediaFolder(mountPoint)))
            volumes.push_back(mountPoint);
    }
    std::sort(volumes.begin(), volumes.end(), NameLess);
    // Only neighbouring repeats are dropped here, so the sort has to come first.
    volumes.erase(std::unique(volumes.begin(), volumes.end()), volumes.end());
    volumes.insert(volumes.begin(), "/");
    return volumes;
}

std::vector<std::string> MountedVolumes()
{
    std::ifstream file("/proc/self/mounts", std::ios::binary);
    // A table that can not be opened reads as empty, which leaves just the root in the list.
    const std::string table{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    return BrowsableVolumes(table, HomeFolder());
}

std::string VolumeOf(const std::vector<std::string>& volumes, const std::string& folder)
{
    std::string deepest;
    for (const std::string& volume : volumes) {
        // The volumes that hold the folder are all leading parts of its path, so the longer one is
        // the deeper.
        if (IsWithin(folder, volume) && volume.size() > deepest.size())
            deepest = volume;
    }
    return deepest;
}
