/*
 * Holds the store in memory as typed entries with a running count of their serialized bytes, so
 * that a setter can check the cap without building the text. Changes mark the store dirty; flush()
 * serializes all entries, hands the text to the file layer and, once the folder's sync is known,
 * goes through afterWrite() to the listener. A Change snapshots the entries and holds flush() back
 * until it is committed or dropped.
 */
#include "engine/platform/UserDefault.h"

#include <cassert>
#include <memory>

#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

static_assert(sizeof(int) == sizeof(int32_t), "stored ints are 32-bit");

constexpr std::string_view kTag = "UserDefault";

std::unique_ptr<UserDefault>& instanceHolder() {
    static std::unique_ptr<UserDefault> holder;
    return holder;
}

bool isStoreText(std::string_view text) {
    return KeyValueFile::parse(text).has_value();
}

std::function<void()>& writtenListener() {
    static std::function<void()> listener;
    return listener;
}

const char* typeName(const KeyValueFile::Value& value) {
    if (std::holds_alternative<int32_t>(value)) return "an int";
    if (std::holds_alternative<bool>(value)) return "a bool";
    return "a string";
}

}  // namespace

// An unreadable or unusable file leaves the defaults: no entries and a count of 2 bytes, the text
// "{}". _dirty stays false after loading, so a store taken from the backup is written out only
// once something changes.
UserDefault::UserDefault(std::string path) : _path(std::move(path)) {
    FileUtils::ReadResult read = FileUtils::readFileWithBackup(_path, isStoreText, KeyValueFile::MAX_BYTES);
    switch (read.origin) {
        case FileUtils::Origin::Main:
            break;
        case FileUtils::Origin::Backup:
            log(kTag, "loaded the backup of " + _path);
            break;
        case FileUtils::Origin::Unreadable:
            _fileUnreadable = true;  // logged by the file layer, which also keeps the file unwritten
            return;
        case FileUtils::Origin::None:
            if (read.found) log(kTag, "no usable store in " + _path + "; starting empty");
            return;
    }
    std::vector<std::string> leftOut;
    // Parsed again to collect the keys whose values have no supported type. They are not in
    // _entries, so the next write leaves them out of the file.
    _entries = KeyValueFile::parse(read.text, &leftOut).value_or(KeyValueFile::Entries{});
    _textBytes = KeyValueFile::serializedBytes(_entries);
    if (!leftOut.empty()) {
        std::string keys;
        for (const std::string& key : leftOut) keys += (keys.empty() ? "\"" : ", \"") + key + "\"";
        log(kTag, "ignoring members of " + _path + " that hold no int, bool or string: " + keys +
                      "; they read as absent");
    }
}

UserDefault& UserDefault::getInstance() {
    std::unique_ptr<UserDefault>& holder = instanceHolder();
    if (!holder) {
        holder.reset(new UserDefault(FileUtils::getInstance().getWritablePath() + std::string(FILE_NAME)));
    }
    return *holder;
}

// An open Change must end first: it holds a reference to the store, and flush() writes nothing
// while it is open.
void UserDefault::destroyInstance() {
    std::unique_ptr<UserDefault>& holder = instanceHolder();
    if (holder) holder->flush();
    holder.reset();
}

void UserDefault::endOfFrame() {
    UserDefault* store = instanceHolder().get();
    // After a failed write the frame loop waits for the next change instead of retrying (and
    // logging) sixty times a second; flush() always tries.
    if (store != nullptr && !store->_waitForChange) store->flush();
}

void UserDefault::flushIfExists() {
    if (UserDefault* store = instanceHolder().get()) store->flush();
}

const KeyValueFile::Value* UserDefault::find(std::string_view key) const {
    auto it = _entries.find(key);
    return it == _entries.end() ? nullptr : &it->second;
}

void UserDefault::logWrongType(std::string_view key, const KeyValueFile::Value& value,
                               const char* wanted) const {
    // Logs a key once per instance, not on every read; the set is mutable because the getters are
    // const.
    if (!_wrongTypeLogged.emplace(key).second) return;
    log(kTag, "\"" + std::string(key) + "\" in " + _path + " holds " + typeName(value) + ", not " + wanted +
                  "; reading its default");
}

// Types are not converted: a key that holds true gives the default here, not 1.
int UserDefault::getIntegerForKey(std::string_view key, int defaultValue) const {
    const KeyValueFile::Value* value = find(key);
    const int32_t* i = value ? std::get_if<int32_t>(value) : nullptr;
    if (value && !i) logWrongType(key, *value, "an int");
    return i ? *i : defaultValue;
}

bool UserDefault::getBoolForKey(std::string_view key, bool defaultValue) const {
    const KeyValueFile::Value* value = find(key);
    const bool* b = value ? std::get_if<bool>(value) : nullptr;
    if (value && !b) logWrongType(key, *value, "a bool");
    return b ? *b : defaultValue;
}

std::string UserDefault::getStringForKey(std::string_view key, const std::string& defaultValue) const {
    const KeyValueFile::Value* value = find(key);
    const std::string* s = value ? std::get_if<std::string>(value) : nullptr;
    if (value && !s) logWrongType(key, *value, "a string");
    return s ? *s : defaultValue;
}

bool UserDefault::set(std::string_view key, KeyValueFile::Value value) {
    auto it = _entries.find(key);
    // An equal value causes no write. The comparison covers the type too, so the bool true does
    // not equal the int 1.
    if (it != _entries.end() && it->second == value) return true;
    // The text's size after the change: the entry's bytes, and a comma for a new entry.
    size_t bytes = _textBytes + KeyValueFile::entryBytes(key, value);
    // With _textBytes at 100, replacing an entry of 20 bytes by one of 25 gives 105, and adding a
    // new one of 25 gives 126 with its comma. The first entry of an empty store needs no comma: 2
    // + 25 = 27.
    if (it != _entries.end()) {
        bytes -= KeyValueFile::entryBytes(key, it->second);
    } else if (!_entries.empty()) {
        bytes += 1;
    }
    if (bytes > KeyValueFile::MAX_BYTES && !_changeOpen) {  // a change is held to the cap whole
        log(kTag, "refused to store \"" + std::string(key) + "\": the store would take " +
                      std::to_string(bytes) + " bytes, over its cap of " +
                      std::to_string(KeyValueFile::MAX_BYTES) + "; the key keeps its previous value");
        return false;
    }
    if (it == _entries.end()) {
        _entries.emplace(std::string(key), std::move(value));
    } else {
        it->second = std::move(value);
    }
    _textBytes = bytes;
    _dirty = true;
    _waitForChange = false;
    return true;
}

bool UserDefault::setIntegerForKey(std::string_view key, int value) {
    return set(key, static_cast<int32_t>(value));
}

bool UserDefault::setBoolForKey(std::string_view key, bool value) {
    return set(key, value);
}

bool UserDefault::setStringForKey(std::string_view key, const std::string& value) {
    return set(key, value);
}

void UserDefault::deleteValueForKey(std::string_view key) {
    auto it = _entries.find(key);
    if (it == _entries.end()) return;
    // A comma goes too unless this is the last entry. Entries of 10 and 12 bytes take 2 + 10 + 1 +
    // 12 = 25; deleting the second leaves 12, and deleting the other leaves 2.
    _textBytes -= KeyValueFile::entryBytes(key, it->second) + (_entries.size() > 1 ? 1 : 0);
    _entries.erase(it);
    _dirty = true;
    _waitForChange = false;
}

void UserDefault::setWrittenListener(std::function<void()> listener) {
    writtenListener() = std::move(listener);
}

bool UserDefault::flush() {
    if (_changeOpen) return false;  // the change's commit writes
    if (!_dirty) return true;
    if (write()) {
        // Cleared before the sync callback is handed over: afterWrite() skips the listener while
        // _dirty is set, and sets it again when the sync fails, which clearing it later would
        // undo. The callback takes a copy of the path, not the store, because the store may be
        // gone by then.
        _dirty = false;
        // Among a batch of saves the file is on disk only once its folder is synced.
        FileUtils::afterDirectorySyncOf(_path, [path = _path](bool synced) { afterWrite(path, synced); });
        return true;
    }
    // The values stay pending for the next change, flush, background or exit. A store whose file
    // could not be read was logged once, when it was read.
    if (!_fileUnreadable) log(kTag, "could not write " + _path);
    _waitForChange = true;
    return false;
}

void UserDefault::afterWrite(const std::string& path, bool synced) {
    UserDefault* store = instanceHolder().get();
    if (store == nullptr || store->_path != path) return;  // dropped since: its last flush wrote it
    if (!synced) {
        // A failed sync is a failed save: everything is written again with the next save.
        store->_dirty = true;
        store->_waitForChange = true;
        log(kTag, "the folder of " + path +
                      " could not be synced; its values are written again with the next save");
        return;
    }
    // A change made since waits for its own write, which tells the listener then.
    if (store->_dirty) return;
    // Calls a copy, so a listener that replaces itself through setWrittenListener() does not
    // destroy the function that is running.
    if (const std::function<void()> listener = writtenListener()) listener();
}

UserDefault::Change::Change(UserDefault& store)
    : _store(store), _before(store._entries), _bytesBefore(store._textBytes), _dirtyBefore(store._dirty) {
    assert(!store._changeOpen && "one change at a time");
    _store._changeOpen = true;
}

// After a successful commit() there is nothing to undo. Otherwise entries and byte count go back
// together, since write() asserts that they agree.
UserDefault::Change::~Change() {
    if (!_open) return;
    _store._entries = std::move(_before);
    _store._textBytes = _bytesBefore;
    _store._dirty = _dirtyBefore;
    _store._changeOpen = false;
}

// After Refused the change is still open: the staged values keep reading back, and flush() stays
// blocked, until the Change is destroyed. After Pending the values stay in the store. A change
// that altered nothing answers Stored without a write if nothing else was pending.
UserDefault::CommitResult UserDefault::Change::commit() {
    assert(_open);
    if (_store._textBytes > KeyValueFile::MAX_BYTES) {
        log(kTag, "refused a change of several keys: the store would take " +
                      std::to_string(_store._textBytes) + " bytes, over its cap of " +
                      std::to_string(KeyValueFile::MAX_BYTES) + "; every key keeps its previous value");
        return CommitResult::Refused;  // the destructor puts the keys back
    }
    // Both flags are cleared before flush(), which would otherwise return false without writing.
    _open = false;
    _store._changeOpen = false;
    return _store.flush() ? CommitResult::Stored : CommitResult::Pending;
}

bool UserDefault::write() {
    std::string text = KeyValueFile::serialize(_entries);
    // Catches a setter or delete whose byte arithmetic differs from the serializer. The cap below
    // is also the limit that the constructor gives to the read.
    assert(text.size() == _textBytes);
    if (text.size() > KeyValueFile::MAX_BYTES) return false;
    return FileUtils::writeFileAtomically(_path, text, isStoreText);
}

}  // namespace engine
