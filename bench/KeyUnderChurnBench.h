// How soon the window answers a key while another program fills a folder
// with 10,000 files and empties it again, against the same keys in a folder
// that nothing changes.
#pragma once

#include <string>

namespace bench {

void RunKeyUnderChurnBench(const std::string& workFolder);

}  // namespace bench
