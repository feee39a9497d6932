// ReadTag over a folder of tagged files, against the least that reading
// the start of each file can cost.
#pragma once

#include <string>

namespace bench {

void RunReadBench(const std::string& workFolder);

// Child modes, run under strace: ReadTag, or the floor's reads, on the
// first count files of the folder.
int ReadTagsMode(const std::string& folder, int count);
int FloorReadsMode(const std::string& folder, int count);

}  // namespace bench
