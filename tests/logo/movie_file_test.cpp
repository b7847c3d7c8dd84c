// What lies at mov/logo.mpg is read as an MPEG program stream of the movie's own codecs, through the game's
// file guard and nothing else: files in other formats end in the movie's error box, without opening another
// file or URL, without waiting on anything and without taking the memory of a huge picture.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "movie_runner.h"

namespace {

namespace fs = std::filesystem;

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_TRUE(f) << path;
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

// A TCP port on this machine that takes connections and never answers: what the files name as their server.
class SilentListener {
 public:
  SilentListener() {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof at;
    if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0 || listen(fd_, 8) != 0 ||
        getsockname(fd_, reinterpret_cast<sockaddr*>(&at), &size) != 0)
      ADD_FAILURE() << "no listener";
    port_ = ntohs(at.sin_port);
  }
  ~SilentListener() { close(fd_); }
  int Port() const { return port_; }
  // Whether anything has connected so far.
  bool Called() const {
    const int c = accept(fd_, nullptr, nullptr);
    if (c >= 0) close(c);
    return c >= 0;
  }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// A PNG header of a 16000x16000 picture of 16-bit RGBA (2 GB decoded) with the start of its pixel data.
std::string PngBomb() {
  auto chunk = [](const char* type, const std::string& data) {
    std::string out;
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((data.size() >> shift) & 0xFF);
    const std::string body = type + data;
    out += body;
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((crc >> shift) & 0xFF);
    return out;
  };
  const char ihdr[] = {0, 0, 0x3E, static_cast<char>(0x80), 0, 0, 0x3E, static_cast<char>(0x80), 16, 6, 0, 0, 0};
  const std::string rows(16 * (1 + 16000 * 8), '\0');
  std::string idat(compressBound(rows.size()), '\0');
  uLongf size = idat.size();
  compress(reinterpret_cast<Bytef*>(idat.data()), &size, reinterpret_cast<const Bytef*>(rows.data()), rows.size());
  idat.resize(size);
  return "\x89PNG\r\n\x1a\n" + chunk("IHDR", std::string(ihdr, sizeof ihdr)) + chunk("IDAT", idat) + chunk("IEND", "");
}

std::string Text(const char* format, int port) {
  char text[1024];
  std::snprintf(text, sizeof text, format, port);
  return text;
}

enum class Fixture { LogoMovie, Hls, Dash, Sdp, ConcatFifo, ConcatHugeFile, PngBomb };

struct FileCase {
  const char* name;
  Fixture fixture;
  bool plays;
};

const FileCase kFileCases[] = {
    {"the logo movie", Fixture::LogoMovie, true},
    {"an HLS playlist", Fixture::Hls, false},
    {"a DASH manifest", Fixture::Dash, false},
    {"an SDP session", Fixture::Sdp, false},
    {"an ffconcat list naming a FIFO", Fixture::ConcatFifo, false},
    {"an ffconcat list naming a 3 GB file", Fixture::ConcatHugeFile, false},
    {"a PNG of 16000x16000", Fixture::PngBomb, false},
};

// Writes the case's file as mov/logo.mpg (and what it names beside it); port is where its server would be.
void PlaceFixture(Fixture fixture, const fs::path& mov, int port) {
  const fs::path movie = mov / "logo.mpg";
  if (fixture != Fixture::LogoMovie) fs::remove(movie);
  switch (fixture) {
    case Fixture::LogoMovie:
      break;
    case Fixture::Hls:
      WriteFile(movie, Text("#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXTINF:1,\n"
                            "http://127.0.0.1:%d/hls/seg.ts\n#EXT-X-ENDLIST\n",
                            port));
      break;
    case Fixture::Dash:
      WriteFile(movie, Text("<?xml version=\"1.0\"?>\n<MPD xmlns=\"urn:mpeg:dash:schema:mpd:2011\" type=\"static\" "
                            "mediaPresentationDuration=\"PT2S\" minBufferTime=\"PT1S\" "
                            "profiles=\"urn:mpeg:dash:profile:isoff-on-demand:2011\">"
                            "<BaseURL>http://127.0.0.1:%d/dash/</BaseURL><Period>"
                            "<AdaptationSet mimeType=\"video/mp4\"><Representation id=\"1\" bandwidth=\"1000\" "
                            "width=\"64\" height=\"64\" codecs=\"avc1.4d401e\"><BaseURL>v.mp4</BaseURL>"
                            "</Representation></AdaptationSet></Period></MPD>\n",
                            port));
      break;
    case Fixture::Sdp:
      WriteFile(movie, Text("v=0\no=- 0 0 IN IP4 127.0.0.1\ns=-\nc=IN IP4 127.0.0.1\nt=0 0\n"
                            "m=video %d RTP/AVP 32\n",
                            port));
      break;
    case Fixture::ConcatFifo:
      ASSERT_EQ(mkfifo((mov / "part.mpg").c_str(), 0600), 0);
      WriteFile(movie, "ffconcat version 1.0\nfile 'part.mpg'\n");
      break;
    case Fixture::ConcatHugeFile: {
      // The logo movie's first pack, then a hole up to 3 GB (which takes no room on disk).
      std::string start(4096, '\0');
      if (std::FILE* logo = std::fopen((fs::path(PELLOX_GAME_DIR) / "mov/logo.mpg").c_str(), "rb")) {
        start.resize(std::fread(start.data(), 1, start.size(), logo));
        std::fclose(logo);
      }
      WriteFile(mov / "part.mpg", start);
      fs::resize_file(mov / "part.mpg", uintmax_t(3) << 30);
      WriteFile(movie, "ffconcat version 1.0\nfile 'part.mpg'\n");
      break;
    }
    case Fixture::PngBomb:
      WriteFile(movie, PngBomb());
      break;
  }
}

TEST(MovieFile, OnlyAnMpegProgramStreamOfTheMoviesCodecsIsPlayed) {
  for (const FileCase& c : kFileCases) {
    SCOPED_TRACE(c.name);
    GameFolderCopy folder;
    CopyRunner(folder);
    SilentListener server;
    PlaceFixture(c.fixture, folder.File("mov"), server.Port());
    const RunnerRun run = RunMovieScene(folder.Path());
    EXPECT_FALSE(run.hung);
    EXPECT_EQ(run.signal, 0);
    EXPECT_TRUE(c.plays ? run.Played() : run.GaveTheMovieError()) << run.output;
    EXPECT_FALSE(server.Called()) << "the file made the game connect to the server it names";
    EXPECT_LT(run.peakKiB, 1L << 20) << "peak resident memory, KiB";
  }
}

}  // namespace
