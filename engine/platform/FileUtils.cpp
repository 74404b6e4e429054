/*
 * Resolves resource names to full paths, reads files whole up to a byte cap, and replaces saved
 * files through a synced temporary file and a rename. A save moves the old contents to a backup
 * name first, and the validated read tries the main file and then that backup. A saved file that
 * stays unreadable is put on a process-wide list that blocks later writes to it until the list is
 * cleared. Directory syncs normally follow each rename, but inside a batch they gather in
 * thread-local lists and run when that thread's outermost batch ends. The singleton and the
 * blocked paths each have their own mutex, and each instance guards its root, search paths and
 * writable path with another.
 */
#include "engine/platform/FileUtils.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "engine/platform/Log.h"
#include "engine/platform/SystemCalls.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kTag = "FileUtils";

// Built on first use, so the order in which source files initialize their statics does not matter.
// Both callers hold instanceMutex() while they touch the holder.
std::unique_ptr<FileUtils>& instanceHolder() {
    static std::unique_ptr<FileUtils> holder;
    return holder;
}

std::mutex& instanceMutex() {
    static std::mutex mutex;
    return mutex;
}

bool isAbsolute(std::string_view path) {
    return !path.empty() && path.front() == '/';
}

std::string withTrailingSlash(std::string path) {
    if (path.empty() || path.back() != '/') path.push_back('/');
    return path;
}

// An empty base gives the bare name, so a lookup with an unknown root becomes relative to the
// current directory.
std::string join(const std::string& base, const std::string& name) {
    if (base.empty()) return name;
    return base.back() == '/' ? base + name : base + "/" + name;
}

// Absolute and free of "." and doubled separators; "" when the current directory is unknown.
std::string absoluteDirectory(const std::string& dir) {
    std::error_code ec;
    fs::path p = fs::absolute(fs::path(dir), ec);
    if (ec) return {};
    // The normalizing works on the text alone: "/a/link/../b" becomes "/a/b" even when link is a
    // symbolic link to somewhere else.
    std::string text = p.lexically_normal().string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return withTrailingSlash(text);
}

// The result is the key for the kept paths and the base of backup names, so "saves/./a" and
// "saves/a" count as one file. A relative path stays relative and does not match its absolute
// spelling.
std::string normalizedFilePath(const std::string& path) {
    if (path.empty()) return {};
    return fs::path(path).lexically_normal().string();
}

const SystemCalls& sys() {
    return SystemCalls::current();
}

// stat follows symbolic links, so a link to a regular file counts. A failed stat, for lack of
// permission too, answers false just like a missing file.
bool isRegularFile(const std::string& path) {
    struct stat st {};
    return sys().stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Reads errno, so it must come before any other call that may change it; callers build their
// message first and clean up afterwards.
std::string errorText() {
    return std::strerror(errno);
}

// write may take only part of the data: of 10 bytes it may accept 4, and the loop then goes on
// with the other 6. Empty data succeeds without a call.
bool writeAll(int fd, std::string_view data) {
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        ssize_t n = sys().write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// Truncates whatever is at the path, so it is meant for the temporary name and not for the live
// file. On failure errno holds the reason for the caller's log.
bool writeAndSync(const std::string& path, std::string_view data) {
    int fd = sys().open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = writeAll(fd, data) && sys().fsync(fd) == 0;
    const int writeError = errno;
    // An error can surface as late as close, so a failing close fails the write even after a good
    // sync; errno is then the one close set.
    if (sys().close(fd) != 0) {
        ok = false;
    } else if (!ok) {
        errno = writeError;  // the reason logged is the write's or the sync's, not close's success
    }
    return ok;
}

// Whether the directory's entries are on disk. A file system that cannot sync a directory at all
// (EINVAL, ENOTSUP) keeps its renames in place as well as it can: that is not a failure.
bool syncDirectory(const std::string& dir, std::string* why) {
    int fd = sys().open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0) {
        *why = errorText();
        return false;
    }
    // errno is looked at only when fsync has failed, as the || stops at the first success.
    bool ok = sys().fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP;
    if (!ok) *why = errorText();
    sys().close(fd);
    return ok;
}

bool syncDirectoryLogged(const std::string& dir) {
    std::string why;
    if (syncDirectory(dir, &why)) return true;
    log(kTag, "cannot sync the folder " + (dir.empty() ? std::string(".") : dir) + ": " + why +
                  "; its new files may not survive a power cut");
    return false;
}

// The directories whose sync waits for the end of this thread's outermost batch (each with the
// files renamed into it), the batch's depth, and what runs after those syncs (given the
// directories whose sync failed).
struct PendingDirectory {
    std::string dir;
    std::vector<std::string> files;
};
thread_local int g_batchDepth = 0;
thread_local std::vector<PendingDirectory> g_pendingDirectories;
thread_local std::vector<std::function<void(const std::vector<std::string>& failed)>> g_afterSyncs;

// Outside a batch: whether the directory is synced. Inside one the sync waits for the batch's end.
bool syncDirectoryOfRename(const std::string& dir, const std::string& file) {
    if (g_batchDepth == 0) return syncDirectoryLogged(dir);
    auto it = std::find_if(g_pendingDirectories.begin(), g_pendingDirectories.end(),
                           [&dir](const PendingDirectory& pending) { return pending.dir == dir; });
    // insert returns the position of the new entry, so the next line can use the iterator in both
    // cases.
    if (it == g_pendingDirectories.end()) it = g_pendingDirectories.insert(it, {dir, {}});
    // Saving a/x, a/y and a/x again in one batch leaves one entry for a with two files, hence one
    // sync and no repeated name in its log line.
    if (std::find(it->files.begin(), it->files.end(), file) == it->files.end()) it->files.push_back(file);
    // Inside a batch true means only that the rename was done. The outcome of the sync reaches the
    // caller through afterDirectorySyncOf.
    return true;
}

// The batch's directory syncs; answers the directories whose sync failed, each logged with the
// files of the batch that it leaves not safely on disk.
std::vector<std::string> syncPendingDirectories() {
    std::vector<std::string> failed;
    for (const PendingDirectory& pending : g_pendingDirectories) {
        std::string why;
        if (syncDirectory(pending.dir, &why)) continue;
        std::string files;
        for (const std::string& file : pending.files) files += (files.empty() ? "" : ", ") + file;
        log(kTag, "cannot sync the folder " + (pending.dir.empty() ? std::string(".") : pending.dir) + ": " +
                      why + "; the saves of " + files + " are not safely on disk");
        failed.push_back(pending.dir);
    }
    // Emptied after failures as well: a failed sync is reported once and not carried into the next
    // batch.
    g_pendingDirectories.clear();
    return failed;
}

// Paths that readFileWithBackup could not read: they and their backups are left as they are.
std::mutex& keptPathsMutex() {
    static std::mutex mutex;
    return mutex;
}
std::set<std::string>& keptPaths() {
    static std::set<std::string> paths;
    return paths;
}

constexpr int kReadTries = 3;

// "a/b" gives "a", "/b" gives "/", and "b" gives "", which the sync functions take as the current
// directory.
std::string parentDirectory(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {};
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Keeps the current file as the backup; a hard link leaves the file itself in place meanwhile,
// a rename is the fallback where links are not supported.
bool keepAsBackup(const std::string& target, const std::string& backup) {
    // link refuses an existing destination while rename replaces it, so the link gets a staging
    // name first. The older backup thus stays until the new one takes its place in one step.
    const std::string staging = backup + ".tmp";
    // A staging file left by an interrupted run would make the link below fail.
    sys().unlink(staging.c_str());
    if (sys().link(target.c_str(), staging.c_str()) == 0) {
        if (sys().rename(staging.c_str(), backup.c_str()) == 0) return true;
        // unlink may overwrite errno, and the caller logs the reason of the failed rename.
        const int renameError = errno;
        sys().unlink(staging.c_str());
        errno = renameError;
        return false;
    }
    // After this rename the target's name is gone until the caller renames the new file onto it. A
    // reader in between finds the main file missing and goes on to the backup.
    return sys().rename(target.c_str(), backup.c_str()) == 0;
}

// A relative XDG_DATA_HOME or HOME is passed over as if unset, since it would make the save folder
// depend on where the game was started. The folder is only named here; getWritablePath creates it.
std::string defaultWritablePath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && isAbsolute(xdg)) return absoluteDirectory(join(xdg, "tivok"));
    const char* home = std::getenv("HOME");
    if (home != nullptr && isAbsolute(home)) return absoluteDirectory(join(home, ".local/share/tivok"));
    std::error_code ec;
    return absoluteDirectory((fs::temp_directory_path(ec) / "tivok").string());
}

}  // namespace

FileUtils::FileUtils() : _root(absoluteDirectory(".")) {}

// The lock spans the test and the creation, so two threads asking first get the same object. The
// reference is valid only until destroyInstance.
FileUtils& FileUtils::getInstance() {
    std::lock_guard lock(instanceMutex());
    std::unique_ptr<FileUtils>& holder = instanceHolder();
    if (!holder) holder.reset(new FileUtils());
    return *holder;
}

void FileUtils::destroyInstance() {
    // The blocked paths live outside the instance, so they are cleared separately; without this
    // they would still block writes for the next instance.
    forgetUnreadableFiles();
    std::lock_guard lock(instanceMutex());
    instanceHolder().reset();
}

void FileUtils::setResourceRoot(const std::string& dir) {
    // Worked out before the lock is taken, so no file system call runs under it. Relative search
    // paths are joined to the root at each lookup and so follow the change.
    std::string root = absoluteDirectory(dir.empty() ? "." : dir);
    std::lock_guard lock(_mutex);
    _root = std::move(root);
}

std::string FileUtils::getResourceRoot() const {
    std::lock_guard lock(_mutex);
    return _root;
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    if (path.empty()) return;  // the root is always searched first anyway
    std::string entry = withTrailingSlash(path);
    std::lock_guard lock(_mutex);
    // A path already listed keeps its place, even when asked to the front. The texts are compared
    // with their slash added: "hd" equals "hd/", but "./hd" is another entry.
    if (std::find(_searchPaths.begin(), _searchPaths.end(), entry) != _searchPaths.end()) return;
    if (front) {
        _searchPaths.insert(_searchPaths.begin(), std::move(entry));
    } else {
        _searchPaths.push_back(std::move(entry));
    }
}

std::vector<std::string> FileUtils::getSearchPaths() const {
    std::lock_guard lock(_mutex);
    return _searchPaths;
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty()) return {};
    if (isAbsolute(filename)) return isRegularFile(filename) ? filename : std::string();
    std::string root;
    std::vector<std::string> searchPaths;
    {
        // Copies are taken so that the stat calls below run without the lock, and another thread
        // may change the paths meanwhile.
        std::lock_guard lock(_mutex);
        root = _root;
        searchPaths = _searchPaths;
    }
    // With root "/g/" and search path "hd/", "a.png" is tried as "/g/a.png" and then
    // "/g/hd/a.png"; the first regular file wins. A search path therefore cannot override a file
    // in the root.
    std::string candidate = join(root, filename);
    if (isRegularFile(candidate)) return candidate;
    for (const std::string& searchPath : searchPaths) {
        std::string base = isAbsolute(searchPath) ? searchPath : join(root, searchPath);
        candidate = join(base, filename);
        if (isRegularFile(candidate)) return candidate;
    }
    return {};
}

bool FileUtils::isResourceName(std::string_view name) {
    if (isAbsolute(name)) return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        // Whole steps are compared: "a/../b" is refused at its second step, while "a/..b" passes.
        // An empty name passes too, and finds no file later.
        if (name.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

std::string FileUtils::fullPathForResource(const std::string& name) const {
    if (isResourceName(name)) return fullPathForFilename(name);
    bool first = false;
    {
        std::lock_guard lock(_mutex);
        // second is true only on the first insertion, so a name asked for every frame is logged
        // once per instance.
        first = _refusedNames.insert(name).second;
    }
    if (first)
        log(kTag, "refused the resource name \"" + name +
                      "\": it leaves the resource tree (absolute or with a \"..\" step)");
    return {};
}

// An absolute path is returned without checking that it exists, and ".." steps are accepted here,
// unlike in fullPathForResource.
std::string FileUtils::resolve(const std::string& path) const {
    return isAbsolute(path) ? path : fullPathForFilename(path);
}

bool FileUtils::isFileExist(const std::string& path) const {
    std::string full = resolve(path);
    return !full.empty() && isRegularFile(full);
}

// A missing, unreadable, too large or truly empty file all give "". Callers that must tell them
// apart need the status from readFile.
std::string FileUtils::getStringFromFile(const std::string& path, size_t maxBytes) const {
    std::string full = resolve(path);
    if (full.empty()) return {};
    return readWholeFile(full, maxBytes).value_or(std::string());
}

std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& path, size_t maxBytes) const {
    std::string text = getStringFromFile(path, maxBytes);
    return std::vector<uint8_t>(text.begin(), text.end());
}

std::string FileUtils::getWritablePath() {
    std::lock_guard lock(_mutex);
    // The default is worked out only when no path has been set, and then kept. It is returned even
    // if the folder could not be created.
    if (_writablePath.empty()) {
        _writablePath = defaultWritablePath();
        std::error_code ec;
        fs::create_directories(_writablePath, ec);
    }
    return _writablePath;
}

bool FileUtils::setWritablePath(const std::string& dir) {
    if (dir.empty()) return false;
    std::string path = absoluteDirectory(dir);
    if (path.empty()) return false;
    std::error_code ec;
    fs::create_directories(path, ec);
    // This test decides, not the error of the creation, so a directory that already exists is
    // accepted. On failure the earlier writable path stays.
    if (!fs::is_directory(path, ec)) {
        log(kTag, "cannot create the writable directory " + path);
        return false;
    }
    std::lock_guard lock(_mutex);
    _writablePath = std::move(path);
    return true;
}

std::string FileUtils::backupPathFor(const std::string& path) {
    return normalizedFilePath(path) + ".bak";
}

std::optional<std::string> FileUtils::readWholeFile(const std::string& fullPath, size_t maxBytes) {
    FileRead read = readFile(fullPath, maxBytes);
    if (read.status != ReadStatus::Read) return std::nullopt;
    return std::move(read.text);
}

// The status separates Missing from Unreadable because readFileWithBackup treats them differently:
// it moves on to the backup for the first and stops for the second.
FileUtils::FileRead FileUtils::readFile(const std::string& fullPath, size_t maxBytes) {
    maxBytes = std::min(maxBytes, SIZE_MAX / 2);  // room for the one extra byte that detects growth
    FileRead result;
    auto unreadable = [&result](std::string why) {
        result.status = ReadStatus::Unreadable;
        result.why = std::move(why);
        return result;
    };
    // Non-blocking so that a FIFO in the way cannot hang the read.
    int fd = sys().open(fullPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC, 0);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return result;  // Missing
        return unreadable(errorText());
    }
    struct stat st {};
    if (sys().fstat(fd, &st) != 0) {
        std::string why = errorText();
        sys().close(fd);
        return unreadable(std::move(why));
    }
    if (!S_ISREG(st.st_mode)) {
        sys().close(fd);
        return unreadable("not a regular file");
    }
    // Checked before the buffer is sized, so a huge file costs no memory.
    if (static_cast<uint64_t>(st.st_size) > maxBytes) {
        sys().close(fd);
        log(kTag, "file larger than " + std::to_string(maxBytes) + " bytes: " + fullPath);
        result.status = ReadStatus::TooLarge;
        return result;
    }
    std::string text;
    text.resize(static_cast<size_t>(st.st_size));
    size_t used = 0;
    std::string readError;
    for (;;) {
        if (used == text.size()) {
            // The file may have grown since fstat; keep reading up to the cap.
            if (text.size() > maxBytes) break;
            // A 100-byte file fills its buffer, which grows to 4096; the next read returns 0 and
            // the text is cut back to 100. With a cap of 10 the buffer stops at 11 bytes.
            text.resize(std::min(maxBytes + 1, std::max<size_t>(text.size() * 2, 4096)));
        }
        ssize_t n = sys().read(fd, text.data() + used, text.size() - used);
        if (n < 0) {
            if (errno == EINTR) continue;
            readError = errorText();
            break;
        }
        if (n == 0) break;
        used += static_cast<size_t>(n);
    }
    sys().close(fd);
    if (!readError.empty()) return unreadable(std::move(readError));
    // The one byte beyond the cap shows that the file grew past it: with a cap of 10, used reaches
    // 11. A file of exactly 10 bytes is still read.
    if (used > maxBytes) {
        log(kTag, "file larger than " + std::to_string(maxBytes) + " bytes: " + fullPath);
        result.status = ReadStatus::TooLarge;
        return result;
    }
    text.resize(used);
    result.status = ReadStatus::Read;
    result.text = std::move(text);
    return result;
}

void FileUtils::forgetUnreadableFiles() {
    std::lock_guard lock(keptPathsMutex());
    keptPaths().clear();
}

bool FileUtils::isKeptUnwritten(const std::string& path) {
    std::lock_guard lock(keptPathsMutex());
    return keptPaths().count(normalizedFilePath(path)) > 0;
}

// The new data is on disk under the temporary name before the old file is touched; then come the
// backup, the rename and the directory sync. False after the rename means that only the directory
// sync failed: the new contents are already in place.
bool FileUtils::writeFileAtomically(const std::string& path, std::string_view data,
                                    const Validator& keepAsBackupCheck) {
    const std::string target = normalizedFilePath(path);
    // Normalizing turns "a/.." into "." and keeps the slash of "saves/", so both are caught here.
    // A file name ending in a dot is refused as well.
    if (target.empty() || target.back() == '/' || target.back() == '.') {
        log(kTag, "not a file path: " + path);
        return false;
    }
    if (isKeptUnwritten(target)) return false;  // its reader logged why, once
    // In the same directory as the target, as rename cannot cross file systems.
    const std::string temporary = target + ".tmp";
    if (!writeAndSync(temporary, data)) {
        log(kTag, "cannot write " + temporary + ": " + errorText());
        sys().unlink(temporary.c_str());
        return false;
    }
    if (isRegularFile(target)) {
        bool worthKeeping = true;
        if (keepAsBackupCheck) {
            // A damaged main file must not replace a good backup, so the current contents have to
            // pass the caller's check first. If they fail, the file is overwritten and the older
            // backup stays. Without a check the current file is always kept.
            const FileRead current = readFile(target, DEFAULT_MAX_FILE_BYTES);
            if (current.status == ReadStatus::Unreadable)
                log(kTag, "cannot read " + target + " (" + current.why +
                              ") to check it before keeping it as the backup; the older backup stays");
            worthKeeping = current.status == ReadStatus::Read && keepAsBackupCheck(current.text).usable;
        }
        if (worthKeeping && !keepAsBackup(target, backupPathFor(target))) {
            log(kTag, "cannot keep the backup of " + target + ": " + errorText());
            sys().unlink(temporary.c_str());
            return false;
        }
    }
    if (sys().rename(temporary.c_str(), target.c_str()) != 0) {
        log(kTag, "cannot replace " + target + ": " + errorText());
        sys().unlink(temporary.c_str());
        return false;
    }
    return syncDirectoryOfRename(parentDirectory(target), target);
}

FileUtils::DirectorySyncBatch::DirectorySyncBatch() {
    ++g_batchDepth;
}

FileUtils::DirectorySyncBatch::~DirectorySyncBatch() {
    // Inner batches only lower the depth; their directories wait for the outermost one, so nested
    // saves into one folder share a sync.
    if (--g_batchDepth > 0) return;
    const std::vector<std::string> failed = syncPendingDirectories();
    // Moved out before running: the depth is 0 by now, and a task may open a batch of its own,
    // which would otherwise change this list while it is being walked.
    auto tasks = std::move(g_afterSyncs);
    g_afterSyncs.clear();
    for (auto& task : tasks) task(failed);
}

// Runs the task whether or not the syncs succeeded; afterDirectorySyncOf is the one that passes
// the outcome on. Tasks run in the order they were registered.
void FileUtils::afterDirectorySyncs(std::function<void()> task) {
    if (g_batchDepth == 0) {
        task();
        return;
    }
    g_afterSyncs.push_back([task = std::move(task)](const std::vector<std::string>&) { task(); });
}

void FileUtils::afterDirectorySyncOf(const std::string& path, std::function<void(bool synced)> task) {
    if (g_batchDepth == 0) {
        // Outside a batch nothing is pending and true is passed unchecked; the sync's result was
        // already in the return value of writeFileAtomically.
        task(true);
        return;
    }
    // The directory is derived just as writeFileAtomically does it, so the texts match. One failed
    // sync of "saves" gives false to the tasks of all files in it, and a directory without a
    // pending sync gives true.
    g_afterSyncs.push_back([dir = parentDirectory(normalizedFilePath(path)),
                            task = std::move(task)](const std::vector<std::string>& failed) {
        task(std::find(failed.begin(), failed.end(), dir) == failed.end());
    });
}

size_t FileUtils::pendingDirectorySyncs() {
    return g_pendingDirectories.size();
}

namespace {

// A saved file read with a few quick tries while it is unreadable (a transient EMFILE or EIO, a
// permission being fixed): bounded, at most a few milliseconds in all.
FileUtils::FileRead readSavedFile(const std::string& path, size_t maxBytes) {
    FileUtils::FileRead read;
    std::string firstWhy;
    for (int attempt = 1; attempt <= kReadTries; ++attempt) {
        read = FileUtils::readFile(path, maxBytes);
        // Missing and TooLarge end the loop at once like a good read; only Unreadable is worth
        // another try.
        if (read.status != FileUtils::ReadStatus::Unreadable) {
            if (attempt > 1)
                log(kTag,
                    "read " + path + " on try " + std::to_string(attempt) + " (before: " + firstWhy + ")");
            break;
        }
        if (firstWhy.empty()) firstWhy = read.why;
        // Waits 1 ms and then 2 ms, so three failed tries sleep about 3 ms; there is no wait after
        // the last one.
        if (attempt < kReadTries) std::this_thread::sleep_for(std::chrono::milliseconds(attempt));
    }
    return read;
}

FileUtils::ReadResult keepUnwritten(const std::string& target, const std::string& candidate,
                                    const std::string& why) {
    {
        std::lock_guard lock(keptPathsMutex());
        // The main path is recorded even when the backup was the unreadable one, since a save
        // would replace both.
        keptPaths().insert(target);
    }
    log(kTag, "cannot read " + candidate + " (" + why + ") after " + std::to_string(kReadTries) +
                  " tries: going on with defaults in memory; " + target +
                  " and its backup are kept as they are and not written in this run");
    FileUtils::ReadResult result;
    result.origin = FileUtils::Origin::Unreadable;
    // Tells the caller that a save exists, so this is not mistaken for a first run.
    result.found = true;
    return result;
}

}  // namespace

FileUtils::ReadResult FileUtils::readFileWithBackup(const std::string& path, const Validator& isValid,
                                                    size_t maxBytes) {
    const std::string target = normalizedFilePath(path);
    if (target.empty()) return {};
    ReadResult result;
    if (isKeptUnwritten(target)) {
        result.origin = Origin::Unreadable;  // logged when it was found unreadable
        result.found = true;
        return result;
    }
    const std::pair<std::string, Origin> candidates[] = {{target, Origin::Main},
                                                         {backupPathFor(target), Origin::Backup}};
    for (const auto& [candidate, origin] : candidates) {
        FileRead read = readSavedFile(candidate, maxBytes);
        // A missing main file is no error: a save cut off between its two renames leaves only the
        // backup.
        if (read.status == ReadStatus::Missing) continue;
        // Falling back here could load an older backup, and the next save would then overwrite a
        // newer main file that was only briefly out of reach.
        if (read.status == ReadStatus::Unreadable) return keepUnwritten(target, candidate, read.why);
        result.found = true;
        if (read.status == ReadStatus::TooLarge) continue;  // logged by readFile
        // Without a validator any contents that could be read are accepted, an empty file
        // included.
        if (isValid) {
            const Verdict verdict = isValid(read.text);
            if (!verdict.usable) {
                log(kTag, "ignoring unusable file " + candidate +
                              (verdict.reason.empty() ? "" : ": " + verdict.reason));
                continue;
            }
        }
        result.text = std::move(read.text);
        result.origin = origin;
        return result;
    }
    // No candidate was usable. found is true if at least one existed but was too large or
    // rejected, and stays as it was when both are missing.
    return result;
}

}  // namespace engine
