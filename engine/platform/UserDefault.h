#pragma once
// The key-value store of the game (ints, bools, strings) kept in "UserDefault.json" in the
// writable directory. Values read back at once; writing to disk happens on flush(), at the end
// of every frame in which something changed (the Director calls endOfFrame()), and when the app
// goes to the background or exits (the host calls flushIfExists()). Every write is atomic and
// keeps the previous file as ".bak"; loading falls back to it, then to an empty store.
// The store's text never grows past the file cap: a change that would take it there is refused
// (logged, and answered false), so every value the store holds can always be written.
// Several keys that belong together (a purchase's gold and its order id) go through a Change,
// which reaches the disk whole or not at all. A store whose file could not be read at launch
// (see FileUtils::readFileWithBackup) starts empty and never writes over that file.
// Engine thread only.

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "engine/platform/KeyValueFile.h"

namespace engine {

class UserDefault {
  public:
    static constexpr std::string_view FILE_NAME = "UserDefault.json";

    // The first call loads the file from the writable path as it stands then.
    static UserDefault& getInstance();
    // Writes what is pending, then drops the instance (the next getInstance() loads again).
    static void destroyInstance();
    // Writes when something changed since the last write (after a failed write: once something
    // changes again); nothing without an instance.
    static void endOfFrame();
    // Writes what is pending when there is an instance (background, exit).
    static void flushIfExists();

    // A key stored with another type reads as absent: the default comes back.
    int getIntegerForKey(std::string_view key, int defaultValue = 0) const;
    bool getBoolForKey(std::string_view key, bool defaultValue = false) const;
    std::string getStringForKey(std::string_view key, const std::string& defaultValue = "") const;

    // Each answers whether the store now holds the value. False, with one log line naming the
    // key, when the change would make the store's text larger than KeyValueFile::MAX_BYTES: the
    // key keeps its previous value (or stays absent).
    bool setIntegerForKey(std::string_view key, int value);
    bool setBoolForKey(std::string_view key, bool value);
    bool setStringForKey(std::string_view key, const std::string& value);
    // Takes the key out of the store (nothing when it is absent).
    void deleteValueForKey(std::string_view key);

    // What a Change's commit came to.
    enum class CommitResult {
        Refused,  // over the cap: nothing of the change is kept (logged)
        Pending,  // held in memory; the write failed (logged) and a later write takes it to disk
        Stored,   // on disk
    };
    // Several keys changed as one: while a Change is open, the setters stage their values (they
    // read back at once) without the cap check of each key, and flush() writes nothing and
    // answers false. commit() holds the whole change against the cap and writes the store once.
    // A Change dropped without commit() puts every key back as it was. One at a time.
    class Change {
      public:
        explicit Change(UserDefault& store);
        ~Change();
        Change(const Change&) = delete;
        Change& operator=(const Change&) = delete;
        CommitResult commit();

      private:
        UserDefault& _store;
        KeyValueFile::Entries _before;
        size_t _bytesBefore;
        bool _dirtyBefore;
        bool _open = true;
    };

    // Called after every write that put all the store holds on disk (not again for writes its own
    // call makes); one listener, kept across instances. Empty: none. A write among a batch of saves
    // (FileUtils::DirectorySyncBatch) calls it at the batch's end, once the folder is synced and
    // when nothing changed since; when that sync fails it is not called, and the values are
    // pending again, as after a failed write.
    static void setWrittenListener(std::function<void()> listener);

    // Writes now when anything changed since the last write. Answers whether every value is on
    // disk (false after a failed write, which is logged; the values stay pending).
    bool flush();

    // Where the store lives.
    const std::string& getFilePath() const { return _path; }

  private:
    explicit UserDefault(std::string path);
    bool set(std::string_view key, KeyValueFile::Value value);
    const KeyValueFile::Value* find(std::string_view key) const;
    bool write();
    // What follows a write of the store at `path` once its folder's sync is known.
    static void afterWrite(const std::string& path, bool synced);
    void logWrongType(std::string_view key, const KeyValueFile::Value& value, const char* wanted) const;

    std::string _path;
    KeyValueFile::Entries _entries;
    size_t _textBytes = 2;  // KeyValueFile::serializedBytes(_entries), kept up to date
    bool _dirty = false;
    bool _waitForChange = false;
    bool _changeOpen = false;
    bool _fileUnreadable = false;  // its file is kept as it is: nothing is written
    mutable std::set<std::string, std::less<>> _wrongTypeLogged;  // keys read with another type
};

}  // namespace engine
