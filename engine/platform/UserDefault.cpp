/*
 * Keeps the entries in memory and writes them out as one text when something has changed. The
 * setters pass through set, which refuses what would outgrow the cap, tracks the text's size and
 * marks the store dirty; flush clears that mark only after a successful write. A failed write also
 * sets _waitForChange, which holds back endOfFrame but not an explicit flush. The static calls
 * share one instance, which getInstance creates and the others use only if it exists.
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

// Serves both as the check on loading and as the test for keeping a backup. It answers a plain
// bool, so a failed check carries no reason.
bool isStoreText(std::string_view text) {
    return KeyValueFile::parse(text).has_value();
}

}  // namespace

UserDefault::UserDefault(std::string path) : _path(std::move(path)) {
    FileUtils::ReadResult read = FileUtils::readFileWithBackup(_path, isStoreText, KeyValueFile::MAX_BYTES);
    switch (read.origin) {
        case FileUtils::Origin::Main:
            break;
        case FileUtils::Origin::Backup:
            log(kTag, "loaded the backup of " + _path);
            break;
        case FileUtils::Origin::None:
            // A first run has neither file and starts empty without a log line.
            if (FileUtils::getInstance().isFileExist(_path) ||
                FileUtils::getInstance().isFileExist(FileUtils::backupPathFor(_path))) {
                log(kTag, "no usable store in " + _path + "; starting empty");
            }
            return;
    }
    _entries = KeyValueFile::parse(read.text).value_or(KeyValueFile::Entries{});
    // Counted from the entries, not from read.text, whose spacing and skipped members could make
    // it differ from what write produces.
    _textBytes = KeyValueFile::serializedBytes(_entries);
}

UserDefault& UserDefault::getInstance() {
    std::unique_ptr<UserDefault>& holder = instanceHolder();
    if (!holder) {
        // The path is fixed here: a later change of the writable path does not move a live store.
        holder.reset(new UserDefault(FileUtils::getInstance().getWritablePath() + std::string(FILE_NAME)));
    }
    return *holder;
}

void UserDefault::destroyInstance() {
    std::unique_ptr<UserDefault>& holder = instanceHolder();
    if (holder) holder->flush();
    holder.reset();
}

void UserDefault::endOfFrame() {
    // Reads the holder directly, so the frame loop never loads a store that nobody has asked for.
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

int UserDefault::getIntegerForKey(std::string_view key, int defaultValue) const {
    const KeyValueFile::Value* value = find(key);
    // get_if answers null for a value of another type, so a stored true read as an int gives the
    // default.
    const int32_t* i = value ? std::get_if<int32_t>(value) : nullptr;
    return i ? *i : defaultValue;
}

bool UserDefault::getBoolForKey(std::string_view key, bool defaultValue) const {
    const KeyValueFile::Value* value = find(key);
    const bool* b = value ? std::get_if<bool>(value) : nullptr;
    return b ? *b : defaultValue;
}

std::string UserDefault::getStringForKey(std::string_view key, const std::string& defaultValue) const {
    const KeyValueFile::Value* value = find(key);
    const std::string* s = value ? std::get_if<std::string>(value) : nullptr;
    return s ? *s : defaultValue;
}

bool UserDefault::set(std::string_view key, KeyValueFile::Value value) {
    auto it = _entries.find(key);
    // Variants compare their type too: storing true over 1 is a change, while storing the same int
    // again causes no write.
    if (it != _entries.end() && it->second == value) return true;
    // The text's size after the change: the entry's bytes, and a comma for a new entry.
    size_t bytes = _textBytes + KeyValueFile::entryBytes(key, value);
    // An empty store takes 2 bytes. Adding a=7 makes it 7, b=true adds 8 and a comma for 16, and
    // then a=10 swaps 5 bytes for 6 and gives 17.
    if (it != _entries.end()) {
        bytes -= KeyValueFile::entryBytes(key, it->second);
    } else if (!_entries.empty()) {
        bytes += 1;
    }
    // Checked before anything is modified, so a refusal leaves the entries, their size and the
    // dirty mark in step.
    if (bytes > KeyValueFile::MAX_BYTES) {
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

bool UserDefault::flush() {
    if (!_dirty) return true;
    if (write()) {
        _dirty = false;
        return true;
    }
    // The values stay pending for the next change, flush, background or exit.
    log(kTag, "could not write " + _path);
    _waitForChange = true;
    return false;
}

bool UserDefault::write() {
    std::string text = KeyValueFile::serialize(_entries);
    assert(text.size() == _textBytes);
    if (text.size() > KeyValueFile::MAX_BYTES) return false;
    // isStoreText judges the file already on disk, not the new text, so a damaged one does not
    // replace the backup.
    return FileUtils::writeFileAtomically(_path, text, isStoreText);
}

}  // namespace engine
