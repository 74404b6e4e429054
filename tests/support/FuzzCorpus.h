#pragma once
// The seed corpora of the fuzz targets (fuzz/corpus/<name>/), for the tests that replay them: a
// target answers whether its loader kept its promises for one input.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace testsupport {

using FuzzTarget = bool (*)(const uint8_t* data, size_t size);

// One corpus and the target it feeds (a test parameter; printed by its name).
struct FuzzCorpus {
    const char* name;
    FuzzTarget target;
};

inline void PrintTo(const FuzzCorpus& corpus, std::ostream* os) {
    *os << corpus.name;
}

struct CorpusFile {
    std::filesystem::path path;
    std::vector<uint8_t> bytes;
};

// Every file of the corpus with its bytes (none when the folder is missing).
std::vector<CorpusFile> corpusFiles(const std::string& name);

}  // namespace testsupport
