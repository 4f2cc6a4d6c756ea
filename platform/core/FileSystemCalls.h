#pragma once

#include <cstddef>
#include <string>
#include <sys/types.h>

// The system calls through which CAtomicFile makes, fills and names a file,
// each as the system call does it: a result of -1 (or, for Write, less than 0)
// with errno set on failure. A test puts its own in their place to see their
// order or to make one of them fail; Direct makes them.
class FileSystemCalls {
public:
    virtual ~FileSystemCalls() = default;

    // The calls as they are.
    static const FileSystemCalls& Direct();

    // A new file without a name in folder, open for writing, that LinkUnnamed
    // can name later: where the folder's file system has no such files, or
    // the process could not name it, -1.
    virtual int OpenUnnamed(const std::string& folder, mode_t mode) const;
    // A new file of the name path, open for writing: -1 (EEXIST) when the name
    // is taken.
    virtual int OpenNew(const std::string& path, mode_t mode) const;
    virtual ssize_t Write(int fd, const void* data, std::size_t count) const;
    // Puts the file's bytes on the disk (fsync).
    virtual int Sync(int fd) const;
    virtual int Close(int fd) const;
    // Gives the unnamed file open as fd the name path, which must not exist.
    virtual int LinkUnnamed(int fd, const std::string& path) const;
    virtual int Rename(const std::string& from, const std::string& to) const;
    virtual int Unlink(const std::string& path) const;
};
