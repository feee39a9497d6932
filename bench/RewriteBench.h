// WriteTag on a large file against the same safe sequence done by standard
// tools, the peak memory of a rewrite for a small and a huge file, and a
// save of a huge sparse file.
#pragma once

#include <string>

namespace bench {

void RunRewriteBench(const std::string& workFolder);

// Child mode: one WriteTag on the file, so that its peak memory can be
// measured alone; it prints that peak, in KiB.
int WriteTagMode(const std::string& path);

// The peak resident memory, in KiB, of a child doing one WriteTag on the
// file; -1 when it failed.
long PeakKiB(const std::string& path);

}  // namespace bench
