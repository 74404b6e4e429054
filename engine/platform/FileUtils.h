#pragma once
// File access for the engine and the game: resolving resource names through the resource root
// and the search paths, whole-file reads with a size cap, the writable directory, and the safe
// write and backed-up read that every saved file goes through.
//
// Resolution of a relative name tries, in order, the resource root itself and then each search
// path; a relative search path is taken below the root, an absolute one as it stands. The root
// is the folder that holds the "res" folder (like an app's assets folder): with the search path
// "res", "shop/res/x.png" and "res/shop/res/x.png" both find <root>/res/shop/res/x.png. A host
// that is handed the res folder itself gives its parent as the root. Absolute names are used as
// they stand.
//
// Names read from inside resource files (a layout's pictures, an atlas page, a particle texture,
// a skin icon, a font, a sound) go through fullPathForResource instead, which keeps them inside
// the resource tree: such a name is refused when it is absolute or has a ".." step.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class FileUtils {
  public:
    static constexpr size_t DEFAULT_MAX_FILE_BYTES = 32u * 1024u * 1024u;

    // A file text's verdict from its own format check (a save's): usable, or not and why. The
    // reason goes into the log line that names the file; a plain bool converts, without one.
    struct Verdict {
        Verdict(bool isUsable) : usable(isUsable) {}  // implicit: a plain check answers a bool
        static Verdict unusable(std::string why) {
            Verdict verdict(false);
            verdict.reason = std::move(why);
            return verdict;
        }
        bool usable;
        std::string reason;
    };
    using Validator = std::function<Verdict(std::string_view text)>;

    // Where a saved file's text came from. Unreadable: the file (or, after a broken file, its
    // backup) is there but could not be read even after a few tries (no permission, too many
    // open files, an I/O error, not a regular file...); the caller goes on with its defaults, and
    // neither the file nor its backup is written over for the rest of the process.
    enum class Origin { None, Main, Backup, Unreadable };
    struct ReadResult {
        std::string text;
        Origin origin = Origin::None;  // None: neither the file nor its ".bak" was usable
        bool found = false;            // with None: the file or its backup was there, but broken
    };

    // One attempt at reading a file whole: read, missing (no such file or folder), unreadable
    // now (any other failure of the system calls, or not a regular file), or over the cap.
    enum class ReadStatus { Read, Missing, Unreadable, TooLarge };
    struct FileRead {
        ReadStatus status = ReadStatus::Missing;
        std::string text;  // with Read
        std::string why;   // with Unreadable: the system's reason
    };

    static FileUtils& getInstance();
    // Drops the instance (root, search paths and writable path start over); for tests.
    static void destroyInstance();

    // A relative root is taken from the current directory; the default is the current directory.
    void setResourceRoot(const std::string& dir);
    std::string getResourceRoot() const;
    // Adds at the end (or the front) of the search paths; a path already there is not added again.
    void addSearchPath(const std::string& path, bool front = false);
    // The search paths as they were added, each ending with "/".
    std::vector<std::string> getSearchPaths() const;

    // The first existing regular file for the name (see the top of this file), or "".
    std::string fullPathForFilename(const std::string& filename) const;
    // The same for a name read from inside a resource file: "" for a name that is absolute or has
    // a ".." step (with one log line per such name), so it can only find files of the tree.
    std::string fullPathForResource(const std::string& name) const;
    // Whether a name stays inside the folder it is resolved against: relative, no ".." step.
    static bool isResourceName(std::string_view name);
    bool isFileExist(const std::string& path) const;
    // The whole file ("" or empty when it is missing, not a regular file, or larger than the cap).
    std::string getStringFromFile(const std::string& path, size_t maxBytes = DEFAULT_MAX_FILE_BYTES) const;
    std::vector<uint8_t> getDataFromFile(const std::string& path,
                                         size_t maxBytes = DEFAULT_MAX_FILE_BYTES) const;

    // Always ends with "/"; callers may append "/name" (the doubled "/" is harmless). Created on
    // first use when it was not set: $XDG_DATA_HOME/tivok/, else ~/.local/share/tivok/.
    std::string getWritablePath();
    // Creates the directory; answers false (and keeps the previous path) when it cannot.
    bool setWritablePath(const std::string& dir);

    // Replaces the file so that a crash at any moment leaves either the old or the new text:
    // the data goes to "<path>.tmp" in the same directory and is synced; the current file is
    // kept as "<path>.bak" (only when it passes `keepAsBackup`, if given, so a broken file
    // never replaces a good backup); the temporary file is renamed into place and the directory
    // synced. Answers false, with one log line, when the data could not be written; the current
    // file and its backup are then untouched. A failed sync of the directory (outside a batch)
    // also answers false, with its log line: the file is in place but may not survive a power
    // cut, so the caller treats the save as not made and saves again. A path that could not be
    // read (see readFileWithBackup) answers false at once, without a log line of its own.
    static bool writeFileAtomically(const std::string& path, std::string_view data,
                                    const Validator& keepAsBackup = nullptr);
    // The file's text when it can be read within the cap and passes `isValid` (if given), else
    // that of "<path>.bak" on the same terms, else nothing. Only a missing file, or one that was
    // read and failed the check (logged once, with the check's reason), falls back to the backup.
    // A file that cannot be read now is tried again a few times; when it stays unreadable the
    // answer is Origin::Unreadable (logged once), and the path is written no more in this
    // process (writeFileAtomically answers false for it), so that neither the file nor its backup
    // is replaced by defaults. Both files are left as they are.
    static ReadResult readFileWithBackup(const std::string& path, const Validator& isValid = nullptr,
                                         size_t maxBytes = DEFAULT_MAX_FILE_BYTES);
    static std::string backupPathFor(const std::string& path);

    // A regular file read whole by its full path; nothing when missing, unreadable or too large.
    static std::optional<std::string> readWholeFile(const std::string& fullPath, size_t maxBytes);
    // The same, telling the outcomes apart (one attempt; a file over the cap is logged).
    static FileRead readFile(const std::string& fullPath, size_t maxBytes);
    // Whether readFileWithBackup found the path unreadable in this process, so it is not written.
    static bool isKeptUnwritten(const std::string& path);
    // Forgets those paths, as a new process would (destroyInstance does it too); for tests.
    static void forgetUnreadableFiles();

    // While one of these lives on a thread, the atomic writes made on that thread leave the sync of
    // their directory to the end of the outermost one, which syncs each directory once however
    // many of its files were replaced (a directory whose sync fails is logged with the files it leaves
    // not safely on disk; see afterDirectorySyncOf). Each file's data is still
    // synced before its rename, so a write answers as it does outside a batch; what waits is only the
    // directory entry, which a power cut before the batch ends may roll back to the previous (whole) file.
    // For a group of saves made together, such as those of one turn, that nobody is told of in between.
    class DirectorySyncBatch {
      public:
        DirectorySyncBatch();
        ~DirectorySyncBatch();
        DirectorySyncBatch(const DirectorySyncBatch&) = delete;
        DirectorySyncBatch& operator=(const DirectorySyncBatch&) = delete;
    };
    // How many directories wait for their sync on this thread (none outside a batch).
    static size_t pendingDirectorySyncs();
    // Runs the task at once outside a batch; inside one, at the end of the outermost batch, after
    // its directory syncs, in the order given: for what tells others of the batch's saves.
    static void afterDirectorySyncs(std::function<void()> task);
    // For what waits until a save of `path` is safely on disk: runs the task with whether the
    // directory of `path` is synced. Outside a batch at once, with true (a write there syncs its
    // directory before it answers, and answers false when it cannot). Inside one at the end of the
    // outermost batch, in order with the tasks above, with false when that directory's sync failed:
    // a failed sync is a failed save, so the owner takes the batch's writes of the file as not
    // made (writes them again with its next save, and tells no one of them).
    static void afterDirectorySyncOf(const std::string& path, std::function<void(bool synced)> task);

  private:
    FileUtils();
    std::string resolve(const std::string& path) const;

    mutable std::mutex _mutex;
    std::string _root;  // absolute, ends with "/"
    std::vector<std::string> _searchPaths;
    std::string _writablePath;                    // empty until set or first asked for
    mutable std::set<std::string> _refusedNames;  // logged once each
};

}  // namespace engine
