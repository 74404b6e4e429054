#pragma once
// Pictures decoded ahead of use on worker threads, for the texture cache: the PNG files below the
// folders it is given, taken in path order until a budget of decoded pixels (counted from each
// file's header, so which files are taken does not depend on timing). The cache takes a picture
// out on the engine thread when the game first asks for it. A picture asked for before a worker
// has finished it is the cache's to decode at once, as without a preload; the workers then skip
// it or drop their copy. Reading and decoding files is all that runs on the workers: textures and
// cache entries are made on the engine thread only. A file that is not a PNG (by its signature),
// cannot be read or decoded is left out without a word (the cache finds the same fault, and logs
// it, if the game ever asks for it).

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/render/TextureCache.h"

namespace engine {

class TexturePreload {
  public:
    // Past this many bytes of decoded pixels no more files are taken; the rest decode when asked for.
    static constexpr size_t MAX_BYTES = 64u * 1024u * 1024u;
    // The workers decoding at once: a few of the machine's cores, at least one.
    static unsigned defaultWorkers();

    // Lists the files below the folders (full paths), but those in `skipped` (keys) and in the
    // folders below them whose name is in `leftOutNames`, and starts the workers on them.
    TexturePreload(const std::vector<std::string>& folders, std::unordered_set<std::string> skipped,
                   size_t maxBytes = MAX_BYTES, unsigned workers = defaultWorkers(),
                   const std::unordered_set<std::string>& leftOutNames = {});
    // Stops the workers once the files they are on are done, and drops what nobody took.
    ~TexturePreload();
    TexturePreload(const TexturePreload&) = delete;
    TexturePreload& operator=(const TexturePreload&) = delete;

    // The key of a file: its full path, lexically normal, as the workers and the cache both name it.
    static std::string keyFor(const std::string& fullPath);

    // The decoded picture of the file with that key, handed over once; nothing when no worker has
    // finished it, and from then on the workers leave that file alone.
    std::optional<TextureCache::DecodedImage> take(const std::string& key);
    // Blocks until the workers have been through their files (or were stopped), decoding the
    // files not yet taken up by a worker meanwhile.
    void wait();
    // How many decoded pictures wait to be taken.
    size_t readyCount() const;

  private:
    void run(const std::stop_token& stop);
    void decode(const std::string& file);
    void finishWorker(const std::stop_token& stop);

    mutable std::mutex _mutex;
    std::condition_variable _finishedChanged;
    std::unordered_map<std::string, TextureCache::DecodedImage> _ready;
    std::unordered_set<std::string> _taken;  // asked for by the cache, or loaded before the preload
    std::vector<std::string> _files;         // the keys the workers decode, in path order
    std::atomic<size_t> _next{0};            // the index of the next file a worker takes
    unsigned _running = 0;                   // workers not yet through
    bool _finished = false;
    std::vector<std::jthread>
        _workers;  // last, so they start after the members above and are joined before they go
};

}  // namespace engine
