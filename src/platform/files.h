// File access that outside files cannot turn against the game: bounded, regular-file-only reads and writes
// that never leave a file half-written.
#pragma once
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

// What a file is for decides how large it may be. A file past its bound is refused as if it were broken.
enum class FileKind { Text, Picture, Sound, Tune, Movie, Font, SoundFont, KeyScript };

// Largest size, in bytes, accepted for a file of this kind.
size_t FileSizeLimit(FileKind kind);

// Opens path for reading only when it is a regular file (no FIFO, device, directory or symlink loop) within
// its kind's bound; nullptr otherwise. The open never blocks, so a FIFO in a file's place cannot hang it, and
// the stream ends at the bound, so a file that grows while it is read cannot hold the reader either.
std::FILE* OpenFileForReading(const char* path, FileKind kind, const char* mode = "rb");

// What keeps OpenFileForReading from opening path, in a few words for a message ("a FIFO, not a regular
// file", "larger than 256 MiB"); empty when nothing does.
std::string WhyNotReadable(const char* path, FileKind kind);

// Reads a whole regular file within its kind's bound into out; false (out emptied) on any failure.
bool ReadWholeFile(const char* path, FileKind kind, std::vector<unsigned char>& out);

// Whether anything stands at path, readable or not (a file, folder, FIFO, link loop); a link to nothing
// counts as nothing.
bool PlatformPathExists(const char* path);

// Writes data to a new temporary file beside path (created exclusively, never through a link), checks every
// write, syncs it, renames it over path and syncs the folder. False, with errno telling why, and the old
// file untouched on any failure. The writer holds a lock on its temporary file until the rename, so no
// other process takes it for one left behind.
bool PlatformWriteFileAtomic(const char* path, const void* data, size_t size);

// Removes the temporary files that writes of path left behind when they were cut off (a kill, a power
// cut); returns how many. A temporary file whose writer still holds it is left alone. Links among them
// are removed themselves, never followed.
int PlatformRemoveStaleTemporaries(const char* path);

// Takes the exclusive lock of "<path>.lock", so that writers of path in any number of processes take
// turns. The lock file is made when missing (never through a link) and stays. Where its name holds
// anything else (a folder, a link, a FIFO, a file this process may not open), the lock is taken on path's
// folder instead: nothing there is opened, followed or replaced. Waits at most waitMs for another holder;
// a handle for PlatformUnlockFile, or -1 with errno (EWOULDBLOCK: still held by another).
int PlatformLockFile(const char* path, int waitMs);
void PlatformUnlockFile(int handle);

// How many copies PlatformKeepBeside keeps beside a file under one tag, and how many bytes together.
constexpr int kKeptCopiesAtMost = 100;
constexpr size_t kKeptBytesAtMost = size_t(8) << 20;

// Keeps data, what path holds, in a new file "<path>.<tag>-N" beside it (N the first number no file has
// yet, so that nothing there is ever written over), synced, with path's permissions. Its name goes into
// name. A copy of the same bytes kept there already is kept enough: nothing is written and its name goes
// into name. When path is a link nothing is written and name is empty: a replacement of path replaces the
// link alone, and what it points to stays as it is. False, with errno, on failure; EDQUOT when the copies
// under that tag would pass kKeptCopiesAtMost or kKeptBytesAtMost.
bool PlatformKeepBeside(const char* path, const char* tag, const void* data, size_t size, char* name, size_t nameSize);
