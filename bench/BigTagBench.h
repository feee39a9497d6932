// A Save and a Remove of files whose tag is large (a cover and many frames,
// or a tag of 128 MiB) against the durable copy of the same file, and the
// peak memory of such a Save against one of a small tag.
#pragma once

#include <string>

namespace bench {

void RunBigTagBench(const std::string& workFolder);

}  // namespace bench
