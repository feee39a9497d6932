/*
 * Joins, splits and compares paths as plain bytes, without looking at the disk, so links and ".."
 * steps are not resolved here.
 */
#include "app/disk/Paths.h"

#include <QByteArrayView>

std::string JoinPath(const std::string& folder, const std::string& name)
{
    // Keeps the root from doubling its slash: "/" and "a" give "/a", not "//a".
    if (!folder.empty() && folder.back() == '/')
        return folder + name;
    return folder + '/' + name;
}

std::vector<PathStep> PathSteps(const std::string& folder)
{
    std::vector<PathStep> steps;
    if (folder.empty() || folder.front() != '/')
        return steps;
    steps.push_back({"/", "/"});
    std::string::size_type start = 1;
    while (start < folder.size()) {
        std::string::size_type end = folder.find('/', start);
        if (end == std::string::npos)
            end = folder.size();
        // Empty stretches are skipped: "/a//b/" gives the steps "/", "/a" and "/a/b".
        if (end > start) {
            std::string name = folder.substr(start, end - start);
            steps.push_back({JoinPath(steps.back().path, name), name});
        }
        start = end + 1;
    }
    return steps;
}

bool IsWithin(const std::string& path, const std::string& folder)
{
    if (folder.empty() || path.compare(0, folder.size(), folder) != 0)
        return false;
    if (path.size() == folder.size() || folder.back() == '/')
        return true;
    // "/music2" begins with "/music", but the next byte is '2' and not '/', so it lies outside.
    return path[folder.size()] == '/';
}

QString PathForDisplay(const std::string& path)
{
    const QByteArrayView bytes(path.data(), static_cast<qsizetype>(path.size()));
    // Latin-1 has a character for every byte, so a name that is not UTF-8 still shows, if perhaps
    // with wrong letters.
    return bytes.isValidUtf8() ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
}

bool IsMp3Name(const std::string& name)
{
    static constexpr char kExtension[] = ".mp3";
    constexpr std::size_t length = sizeof kExtension - 1;
    if (name.size() < length)
        return false;
    for (std::size_t i = 0; i < length; ++i) {
        char c = name[name.size() - length + i];
        // Only ASCII letters are folded, whatever the locale.
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != kExtension[i])
            return false;
    }
    return true;
}
