#pragma once

#include "platform/core/CString.h"
#include "platform/core/FileSystemCalls.h"

#include <cstddef>
#include <string>

// A file written whole or not at all: the one way the program writes a file.
//
// Open makes a temporary file in the target's folder: one without a name
// where the file system has them (O_TMPFILE), else one under a hidden name
// that did not exist before (created exclusively, so nothing already there is
// ever opened). Write checks every write, and Commit flushes the bytes to the
// disk, gives an unnamed file a hidden name, closes the file (a close can
// report a lost write too) and only then renames it over the target. The
// target thus holds either its old contents or all of the new ones. A failure
// anywhere, Abort, or destruction before Commit removes the temporary file and
// leaves the target as it was; so does SIGTERM, SIGINT or SIGHUP
// (TemporaryFileNames), and an unnamed file vanishes however the program ends.
//
// The target is a regular file or a name that does not exist yet. A symbolic
// link is followed to the regular file it leads to, which is replaced while
// the link stays, as editors save through links. A directory, a device, a FIFO
// or a socket, and a link that leads to one of them or to nothing, are refused
// before anything is made. So is a file the user may not write, as the
// effective ids and capabilities decide it for cp, although renaming over it
// needs only the folder's permission: "Permission denied". A replaced file
// keeps its permission bits (and its owner, where the process may give it); a
// new file gets the bits the umask leaves of rw-rw-rw-.
//
// Paths are CStrings made by CString::FromUtf8 from the file system's bytes.
class CAtomicFile {
public:
    CAtomicFile() = default;
    // Through calls instead of the system calls themselves; calls must
    // outlive the object.
    explicit CAtomicFile(const FileSystemCalls& calls) : m_calls(&calls) {}
    CAtomicFile(const CAtomicFile&) = delete;
    CAtomicFile& operator=(const CAtomicFile&) = delete;
    ~CAtomicFile();

    // Empty when the kind of file at path may be replaced, else why not, in
    // words ("it is a directory", "it is not a regular file", "it is a symbolic
    // link to a file that does not exist"). A missing folder or one that may not
    // be written is no refusal here: Open finds it.
    static CString RefusalOf(const CString& path);

    // Begins a write of path; false, with the reason, when it cannot begin.
    bool Open(const CString& path, CString& reason);
    // Appends count bytes. False when they could not all be written, and from
    // then on; GetError says why.
    bool Write(const void* data, std::size_t count);
    // Completes the write. False, with GetError, when anything failed, now or
    // before: the target is then as it was.
    bool Commit();
    // Gives the write up; the target stays as it was. Harmless when not open.
    void Abort();

    bool IsOpen() const { return m_fd >= 0; }
    // Why the write failed ("No space left on device"); empty while none did.
    const CString& GetError() const { return m_error; }
    // The file that Commit replaces: the path, or the file its link leads to.
    CString GetTargetPath() const { return CString::FromUtf8(m_target); }

private:
    // Records the first failure (an errno value) and returns false.
    bool Fail(int error);
    bool Fail(const CString& reason);

    // Opens the temporary file in folder; false, with GetError, when it cannot.
    bool MakeTemporary(const std::string& folder);
    // Gives the unnamed temporary file a hidden name.
    bool NameTemporary();
    // A hidden name beside the target, new for every call.
    std::string HiddenName() const;
    // The temporary file has name, and a signal removes it.
    void Named(std::string name);
    void SyncFolder() const;

    const FileSystemCalls* m_calls = &FileSystemCalls::Direct();
    int m_fd = -1;
    std::string m_target;
    std::string m_temporary; // empty while the file has no name
    int m_namePlace = -1;    // in TemporaryFileNames
    CString m_error;
};
