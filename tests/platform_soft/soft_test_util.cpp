/*
 * Sets up the software device for a test and supplies its inputs. The fixture installs a backend
 * that can create only the reference device, creates it before the test body and releases it
 * afterwards; the drawing helpers work on that current device, so they need the fixture's SetUp to
 * have run. The file helpers stand apart from the device: TempPath gives a path private to the
 * process and test, and the writers fill it.
 */
#include "soft_test_util.h"

#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/device.h"

namespace softtest {
namespace {

const DeviceOps* CreateReference(DeviceKind kind, WindowHandle, bool) {
  return kind == DeviceKind::Reference ? CreateSoftDevice(nullptr, nullptr) : nullptr;
}
const DeviceBackend kBackend = {CreateReference};

}  // namespace

// The backend goes in before DeviceCreate, which needs it to find a device. If creation fails, the
// assertion leaves early and GoogleTest skips the test body but still runs TearDown.
void DeviceTest::SetUp() {
  InstallDeviceBackend(&kBackend);
  ASSERT_TRUE(DeviceCreate(DeviceKind::Reference, nullptr, true));
  SoftDeviceSetFastPaths(true);
  SoftDeviceSetThreads(1);
}

// Tests may finish with the fast paths off, so the switch is put back for whatever runs next in
// the process.
void DeviceTest::TearDown() {
  DeviceRelease();
  SoftDeviceSetFastPaths(true);
}

Pixels DeviceTest::Read() {
  Pixels p(size_t(SCREEN_WIDTH) * SCREEN_HEIGHT);
  EXPECT_TRUE(DeviceReadPixels(p.data()));
  return p;
}

// The list must hold width * height pixels, as the rows are passed with a pitch of width. The
// caller releases the texture.
Texture* MakeTexture(int width, int height, const Pixels& argb) {
  Texture* t = DeviceCreateTexture(width, height);
  EXPECT_NE(t, nullptr);
  DeviceUpdateTexture(t, argb.data(), width);
  return t;
}

void DrawRect(float x0, float y0, float x1, float y1, uint32_t colour, float u0, float v0, float u1, float v1) {
  const QuadVertex q[4] = {{x0, y0, 0, 1, colour, u0, v0},
                           {x1, y0, 0, 1, colour, u1, v0},
                           {x1, y1, 0, 1, colour, u1, v1},
                           {x0, y1, 0, 1, colour, u0, v1}};
  DeviceDrawQuad(q);
}

std::string TempPath(const std::string& name) {
  // One folder per process, so that a test run whole and the same test run alone keep their files apart.
  struct ProcessFolder {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("pellox_soft_tests-" + std::to_string(::getpid()));
    ~ProcessFolder() {
      // The error_code overload reports failure without throwing, which matters in a destructor
      // that runs at process exit.
      std::error_code ec;
      std::filesystem::remove_all(path, ec);
    }
  };
  static const ProcessFolder s_Folder;
  // GoogleTest returns null here when no test is running, so call this only from within a test.
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::filesystem::path dir = s_Folder.path / info->name();
  std::filesystem::create_directories(dir);
  return (dir / name).string();
}

void WritePng(const std::string& path, const PngSpec& s) {
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports errors by jumping back here, so this branch has to free the structs and close
  // the file itself.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    FAIL() << "libpng could not write " << path;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, s.width, s.height, s.bitDepth, s.colourType,
               s.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> palette;
  for (size_t i = 0; i + 2 < s.paletteRgb.size(); i += 3)
    palette.push_back(png_color{s.paletteRgb[i], s.paletteRgb[i + 1], s.paletteRgb[i + 2]});
  if (!palette.empty()) png_set_PLTE(png, info, palette.data(), int(palette.size()));
  png_color_16 trnsColour = {};
  if (!s.trns.empty()) {
    if (s.colourType == PNG_COLOR_TYPE_PALETTE) {
      png_set_tRNS(png, info, s.trns.data(), int(s.trns.size()), nullptr);
    } else {
      // Samples are stored high byte first: bytes {0x01, 0x02} make 0x0102, and sample 1 starts at
      // byte 2.
      auto sample = [&](size_t i) { return png_uint_16(s.trns[2 * i] << 8 | s.trns[2 * i + 1]); };
      if (s.colourType == PNG_COLOR_TYPE_GRAY) {
        trnsColour.gray = sample(0);
      } else {
        trnsColour.red = sample(0);
        trnsColour.green = sample(1);
        trnsColour.blue = sample(2);
      }
      png_set_tRNS(png, info, nullptr, 0, &trnsColour);
    }
  }
  // Palette and transparency must be set by now, because this call writes the chunks that precede
  // the image data.
  png_write_info(png, info);
  std::vector<png_bytep> rows;
  for (const auto& r : s.rows) rows.push_back(const_cast<png_bytep>(r.data()));
  // Reads one row pointer per line of the declared height, so the spec needs that many rows. It
  // also makes the passes of an interlaced image.
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(f);
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A file that can't be opened gives an empty vector, the same as an empty file.
std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

}  // namespace softtest
