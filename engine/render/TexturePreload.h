#pragma once
// Pictures decoded ahead of use on a worker thread, for the texture cache: the PNG files below the
// folders it is given, in path order, until a budget of decoded pixels. The cache takes a picture
// out on the engine thread when the game first asks for it. A picture asked for before the worker
// has finished it is the cache's to decode at once, as without a preload; the worker then skips it
// or drops its copy. Reading and decoding files is all that runs on the worker: textures and cache
// entries are made on the engine thread only. A file that cannot be read or decoded is left out
// without a word (the cache finds the same fault, and logs it, if the game ever asks for it).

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
    // Past this many bytes of decoded pixels the worker stops; the rest decode when asked for.
    static constexpr size_t MAX_BYTES = 64u * 1024u * 1024u;

    // Starts the worker on the folders (full paths), leaving out the files in `skipped` (keys).
    TexturePreload(const std::vector<std::string>& folders, std::unordered_set<std::string> skipped,
                   size_t maxBytes = MAX_BYTES);
    // Stops the worker once the file it is on is done, and drops what nobody took.
    ~TexturePreload();
    TexturePreload(const TexturePreload&) = delete;
    TexturePreload& operator=(const TexturePreload&) = delete;

    // The key of a file: its full path, lexically normal, as the worker and the cache both name it.
    static std::string keyFor(const std::string& fullPath);

    // The decoded picture of the file with that key, handed over once; nothing when the worker has
    // not finished it, and from then on the worker leaves that file alone.
    std::optional<TextureCache::DecodedImage> take(const std::string& key);
    // Blocks until the worker has been through its files (or was stopped).
    void wait();
    // How many decoded pictures wait to be taken.
    size_t readyCount() const;

  private:
    void run(const std::stop_token& stop, const std::vector<std::string>& files);

    mutable std::mutex _mutex;
    std::condition_variable _finishedChanged;
    std::unordered_map<std::string, TextureCache::DecodedImage> _ready;
    std::unordered_set<std::string> _taken;  // asked for by the cache, or loaded before the preload
    const size_t _maxBytes;
    size_t _bytes = 0;
    bool _finished = false;
    std::jthread _worker;  // last, so it starts after the members above and is joined before they go
};

}  // namespace engine
