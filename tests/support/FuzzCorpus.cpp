/*
 * Loads a corpus folder into memory, in whatever order the directory iteration gives. Passing an
 * error code to the iterator makes a missing folder an empty loop instead of an exception.
 */
#include "support/FuzzCorpus.h"

#include <fstream>
#include <iterator>

namespace testsupport {

std::vector<CorpusFile> corpusFiles(const std::string& name) {
    const std::filesystem::path dir = std::filesystem::path(TIVOK_SOURCE_DIR) / "fuzz/corpus" / name;
    std::vector<CorpusFile> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        std::ifstream in(entry.path(), std::ios::binary);
        files.push_back({entry.path(), std::vector<uint8_t>((std::istreambuf_iterator<char>(in)),
                                                            std::istreambuf_iterator<char>())});
    }
    return files;
}

}  // namespace testsupport
