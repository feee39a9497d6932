// The volumes that the drive list offers: the root folder, the volume that
// holds the user's home folder, and removable or mounted media under
// /media, /mnt and /run/media. Linux has no drive letters; these are the
// places a user would go to look for music.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Mount points picked from a mount table in the layout of /proc/self/mounts
// (device, mount point, type, ...; blanks in names written as \040), given
// the home folder. The root comes first, then the others in name order,
// each once.
std::vector<std::string> BrowsableVolumes(std::string_view mountTable, const std::string& homeFolder);

// The same for this machine: its mount table and the user's home folder.
std::vector<std::string> MountedVolumes();

// The volume of the list that holds the folder: the one deepest down that
// the folder lies within; the empty text when none does.
std::string VolumeOf(const std::vector<std::string>& volumes, const std::string& folder);

// The user's home folder, from the user database; the empty text when it
// names none.
std::string HomeFolder();
