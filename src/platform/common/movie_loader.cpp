// The movie service as the program sees it: the file is opened through the reading guard, and the FFmpeg
// decoder module is loaded the first time a movie opens, so no process pays for FFmpeg until it plays one.
#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/common/program_folder.h"
#include "platform/debug.h"
#include "platform/device.h"
#include "platform/ffmpeg/movie_module.h"
#include "platform/files.h"

namespace {

const MovieHost kHost = {PlatformTimeMs, DevicePresentImage, PlatformDebugOutput, AudioQueueStream};
const MovieDecoder* s_Decoder = nullptr;
std::string s_ModuleFolder;  // empty: the program's own folder

void Say(const char* path, const char* what) {
  char line[768];
  std::snprintf(line, sizeof line, "movie: %s: %s\n", path, what);
  PlatformDebugOutput(line);
}

bool ReadAt(int fd, void* to, size_t size, uint64_t offset) {
  auto* bytes = static_cast<char*>(to);
  while (size > 0) {
    const ssize_t got = pread(fd, bytes, size, static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    bytes += got;
    size -= static_cast<size_t>(got);
    offset += static_cast<uint64_t>(got);
  }
  return true;
}

// What stands at the module's place when it is no file.
const char* NotAFile(mode_t mode) {
  if (S_ISDIR(mode)) return "is a folder, not a file";
  if (S_ISFIFO(mode)) return "is a FIFO, not a file";
  if (S_ISSOCK(mode)) return "is a socket, not a file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a file";
  return "is not a regular file";
}

// True when the table of count entries of entrySize bytes at offset lies inside a file of size bytes.
bool Inside(uint64_t offset, uint64_t count, uint64_t entrySize, uint64_t size) {
  return offset <= size && count * entrySize <= size - offset;
}

// Null when the open file is a shared object of this program's word size and byte order whose every segment,
// its section headers and every section lie inside the file; else what is wrong with it. The dynamic loader maps
// segments as the file declares them, and a page of one past the end of a truncated file faults (SIGBUS) when
// it is touched; debuggers and the sanitizers' symbolizer map the sections the same way.
const char* WhyNotLoadable(int fd) {
  struct stat st;
  if (fstat(fd, &st) != 0) return "cannot be examined";
  if (!S_ISREG(st.st_mode)) return NotAFile(st.st_mode);
  const uint64_t size = static_cast<uint64_t>(st.st_size);
  constexpr const char* kBroken = "is not a whole shared object: its headers do not fit together";
  ElfW(Ehdr) header;
  if (size < SELFMAG || !ReadAt(fd, &header, SELFMAG, 0) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0)
    return "is not a shared object";
  if (size < sizeof header || !ReadAt(fd, &header, sizeof header, 0)) return "is cut short inside its header";
  if (header.e_ident[EI_CLASS] != (sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32) ||
      header.e_ident[EI_DATA] != (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? ELFDATA2LSB : ELFDATA2MSB))
    return "is made for another kind of processor";
  if (header.e_type != ET_DYN) return "is not a shared object but another kind of ELF file";
  if (header.e_phentsize != sizeof(ElfW(Phdr)) || header.e_phnum == 0 || header.e_phnum == PN_XNUM) return kBroken;
  if (!Inside(header.e_phoff, header.e_phnum, sizeof(ElfW(Phdr)), size))
    return "is cut short inside its segment headers";
  std::vector<ElfW(Phdr)> segments(header.e_phnum);
  if (!ReadAt(fd, segments.data(), segments.size() * sizeof(ElfW(Phdr)), header.e_phoff))
    return "is cut short inside its segment headers";
  bool loads = false;
  for (const ElfW(Phdr) & s : segments) {
    if (!Inside(s.p_offset, s.p_filesz, 1, size)) return "is cut short inside its segments";
    if (s.p_type != PT_LOAD) continue;
    if (s.p_filesz > s.p_memsz) return kBroken;
    loads = true;
  }
  if (!loads) return kBroken;
  // No sections at all is whole too; a count kept elsewhere (more than 65279 sections) is no module of ours.
  if (header.e_shoff == 0 && header.e_shnum == 0) return nullptr;
  if (header.e_shentsize != sizeof(ElfW(Shdr)) || header.e_shnum == 0) return kBroken;
  if (!Inside(header.e_shoff, header.e_shnum, sizeof(ElfW(Shdr)), size))
    return "is cut short inside its section headers";
  std::vector<ElfW(Shdr)> sections(header.e_shnum);
  if (!ReadAt(fd, sections.data(), sections.size() * sizeof(ElfW(Shdr)), header.e_shoff))
    return "is cut short inside its section headers";
  for (const ElfW(Shdr) & s : sections)
    if (s.sh_type != SHT_NOBITS && !Inside(s.sh_offset, s.sh_size, 1, size)) return "is cut short inside its sections";
  return nullptr;
}

// Why nothing could be opened at the module's place, said of what stands there.
std::string WhyNotOpened(const std::string& path, int error) {
  if (error == ENOENT) return "is not beside the program";
  struct stat st;
  if (lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    char target[512];
    const ssize_t n = readlink(path.c_str(), target, sizeof target);
    const std::string to = n > 0 ? std::string(target, static_cast<size_t>(n)) : std::string("?");
    // Whatever the link leads to would be run as the game's own code.
    return "is a symbolic link (to " + to +
           "): the movie decoder is loaded only from a file of its own beside the program, never through a link";
  }
  return std::string("cannot be opened: ") + std::strerror(error);
}

// The module as a library handle, or null (said why). It is loaded from the very descriptor that was checked,
// so it cannot be swapped for another file in between; the descriptor stays open while the module is loaded,
// which keeps the name it was loaded under valid (debuggers and sanitizers read it).
void* LoadModule(int* descriptor) {
  // Beside the program, looked up from its open folder, so the folder's path may be of any length.
  const char* why = nullptr;
  int folder = AT_FDCWD;  // a folder named by the tests is a whole path
  if (s_ModuleFolder.empty() && (folder = ProgramFolder(&why)) < 0) {
    Say(kMovieModuleFile, why);
    return nullptr;
  }
  const std::string path = s_ModuleFolder.empty() ? kMovieModuleFile : s_ModuleFolder + "/" + kMovieModuleFile;
  // Never through a link, and a FIFO cannot block the open.
  int fd;
  do fd = openat(folder, path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    Say(kMovieModuleFile, WhyNotOpened(path, errno).c_str());
    return nullptr;
  }
  if (const char* why = WhyNotLoadable(fd)) {
    Say(kMovieModuleFile, why);
    close(fd);
    return nullptr;
  }
  char name[64];
  std::snprintf(name, sizeof name, "/proc/%ld/fd/%d", static_cast<long>(getpid()), fd);
  void* module = dlopen(name, RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    const char* why = dlerror();
    Say(kMovieModuleFile, why ? why : "cannot be loaded");
    close(fd);
    return nullptr;
  }
  *descriptor = fd;
  return module;
}

// Loaded once for the rest of the run; a module that cannot be used is tried again next time.
const MovieDecoder* Decoder() {
  if (s_Decoder) return s_Decoder;
  int fd = -1;
  void* module = LoadModule(&fd);
  if (!module) return nullptr;
  auto entry = reinterpret_cast<MovieModuleEntry>(dlsym(module, kMovieModuleEntry));
  s_Decoder = entry ? entry(kMovieModuleVersion, &kHost) : nullptr;
  if (!s_Decoder) {
    Say(kMovieModuleFile, entry ? "is of another version of the game" : "is not the game's movie decoder");
    dlclose(module);
    close(fd);
  }
  return s_Decoder;
}

Movie* Open(const char* path) {
  std::FILE* file = OpenFileForReading(path, FileKind::Movie);
  if (!file) {
    Say(path, "cannot be read");
    return nullptr;
  }
  const MovieDecoder* decoder = Decoder();
  if (!decoder) {
    std::fclose(file);
    return nullptr;
  }
  return decoder->open(file, path);
}

// A movie exists only once the decoder does.
void Run(Movie* movie) { s_Decoder->run(movie); }
void Stop(Movie* movie) { s_Decoder->stop(movie); }
void SetVisible(Movie* movie, bool visible) { s_Decoder->setVisible(movie, visible); }
bool GetEvent(Movie* movie, int32_t* code) { return s_Decoder->getEvent(movie, code); }
void Release(Movie* movie) { s_Decoder->release(movie); }

constexpr MovieBackend kLoader = {Open, Run, Stop, SetVisible, GetEvent, Release};

}  // namespace

const MovieBackend* FfmpegMovieBackend() { return &kLoader; }

void SetMovieModuleFolder(const char* folder) { s_ModuleFolder = folder ? folder : ""; }
