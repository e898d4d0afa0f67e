// PNG and BMP forms of a picture, read back with libpng itself (not our reader) so that a
// fault shared by our writer and reader cannot hide.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/qt/clipboard_server_formats.h"
#include "platform/raster/png_file.h"
#include "platform/raster/png_reader.h"
#include "platform/raster/png_writer.h"

namespace quorvels {
namespace {

namespace fs = std::filesystem;

// Every pixel different and every channel different from the others, so a swapped channel,
// a shifted row or a flipped image shows.
Image Pattern(int32_t width, int32_t height) {
  Image image(width, height);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      // The mask wraps each channel into one byte before packing as 0xRRGGBB. Pixel (1, 0) gets
      // 38, 95 and 313 & 0xFF = 57, so it is 0x265F39.
      const auto r = static_cast<uint32_t>((x * 37 + y * 11 + 1) & 0xFF);
      const auto g = static_cast<uint32_t>((x * 5 + y * 71 + 90) & 0xFF);
      const auto b = static_cast<uint32_t>((x * 113 + y * 29 + 200) & 0xFF);
      image.at(x, y) = (r << 16) | (g << 8) | b;
    }
  }
  return image;
}

// libpng's own reading, as RGB; fails the test when the bytes are not a PNG.
Image ReadWithLibpng(png_image& png, bool begun) {
  EXPECT_TRUE(begun) << png.message;
  // ASSERT macros need a void function, so a failed start is recorded above and an empty image
  // returned instead of reading on.
  if (!begun) return {};
  // This has to come before the next assignment, which replaces the format found in the file with
  // the one wanted for output.
  EXPECT_EQ(png.format & PNG_FORMAT_FLAG_ALPHA, 0u) << "the picture has no alpha channel";
  png.format = PNG_FORMAT_RGB;
  // PNG_IMAGE_SIZE depends on png.format, so it is taken after the format is set: three bytes per
  // pixel.
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(png));
  EXPECT_NE(png_image_finish_read(&png, nullptr, rgb.data(), 0, nullptr), 0) << png.message;
  Image image(static_cast<int32_t>(png.width), static_cast<int32_t>(png.height));
  // i runs on across rows without a reset, which works because a row stride of 0 makes libpng pack
  // the rows without padding.
  std::size_t i = 0;
  for (int32_t y = 0; y < image.height(); ++y) {
    for (int32_t x = 0; x < image.width(); ++x, i += 3) {
      image.at(x, y) = (Pixel{rgb[i]} << 16) | (Pixel{rgb[i + 1]} << 8) | rgb[i + 2];
    }
  }
  return image;
}

Image LibpngFromMemory(const std::vector<uint8_t>& bytes) {
  png_image png{};
  // libpng checks the version before it reads anything, and the other fields must be zero at that
  // point.
  png.version = PNG_IMAGE_VERSION;
  const bool begun = png_image_begin_read_from_memory(&png, bytes.data(), bytes.size()) != 0;
  return ReadWithLibpng(png, begun);
}

Image LibpngFromFile(const std::string& path) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  const bool begun = png_image_begin_read_from_file(&png, path.c_str()) != 0;
  return ReadWithLibpng(png, begun);
}

struct Size {
  int32_t width;
  int32_t height;
};

// Widths such as 1, 3 and 17 give rows whose byte count is no multiple of four, so row padding
// that slipped into the data would show.
TEST(EncodePng, RoundTripsSizeAndEveryPixel) {
  const Size sizes[] = {{1, 1}, {3, 2}, {2, 3}, {17, 5}, {640, 480}};
  for (const Size s : sizes) {
    for (const auto compression : {PngCompression::kSmall, PngCompression::kFast}) {
      SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height) +
                   (compression == PngCompression::kFast ? " fast" : " small"));
      const Image image = Pattern(s.width, s.height);
      const Image back = LibpngFromMemory(EncodePng(image, compression));
      EXPECT_EQ(back.width(), s.width);
      EXPECT_EQ(back.height(), s.height);
      EXPECT_TRUE(back == image);
    }
  }
}

TEST(EncodePng, ExtremeChannelValuesSurvive) {
  Image image(4, 1);
  image.at(0, 0) = 0x000000;
  image.at(1, 0) = 0xFFFFFF;
  // Pure red and pure blue turn into each other if the channel order is reversed.
  image.at(2, 0) = 0xFF0000;
  image.at(3, 0) = 0x0000FF;
  EXPECT_TRUE(LibpngFromMemory(EncodePng(image)) == image);
}

TEST(EncodePng, EmptyImageIsAnError) { EXPECT_THROW(EncodePng(Image()), PngError); }

TEST(DecodePng, ReadsWhatTheWriterWroteAndRejectsOtherBytes) {
  const Image image = Pattern(5, 3);
  EXPECT_TRUE(DecodePng(EncodePng(image)) == image);
  const std::vector<uint8_t> junk = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'};
  EXPECT_THROW(DecodePng(junk), PngError);
  std::vector<uint8_t> cut = EncodePng(image);
  // The first half still begins with a valid PNG signature, so the decoder has to notice the
  // missing rest rather than the wrong kind of file.
  cut.resize(cut.size() / 2);
  EXPECT_THROW(DecodePng(cut), PngError);
}

class PngFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string templ = (fs::temp_directory_path() / "quorvels-png-XXXXXX").string();
    // mkdtemp replaces the XXXXXX inside templ, so dir_ can be set only after the call. Each test
    // gets its own directory, and Entries sees nothing but what that test made.
    ASSERT_NE(mkdtemp(templ.data()), nullptr);
    dir_ = templ;
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The order of directory_iterator is unspecified. The tests expect a single name each; a test
  // with several would have to sort them.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename());
    return names;
  }

  fs::path dir_;
};

TEST_F(PngFileTest, WritesAReadablePngWithTheUsersFileMode) {
  const std::string path = (dir_ / "out.png").string();
  const Image image = Pattern(3, 2);
  WritePngFile(image, path);
  EXPECT_TRUE(LibpngFromFile(path) == image);
  EXPECT_EQ(Entries(), std::vector<std::string>{"out.png"}) << "no temporary file is left";

  // umask can be read only by setting it, so the old value is put back at once. With a mask of 022
  // the file should have mode 0644.
  const mode_t mask = umask(0);
  umask(mask);
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);
}

TEST_F(PngFileTest, ReplacesAnExistingFile) {
  const std::string path = (dir_ / "out.png").string();
  // The temporary stream closes at the end of the statement, so the old contents are on disk
  // before WritePngFile runs.
  std::ofstream(path) << "old contents that are much longer than nothing at all";
  const Image image = Pattern(1, 1);
  WritePngFile(image, path);
  EXPECT_TRUE(LibpngFromFile(path) == image);
  EXPECT_EQ(Entries(), std::vector<std::string>{"out.png"});
}

// One path lacks its parent directory, the other is itself a directory. Both errors must carry the
// full path and the system's reason.
TEST_F(PngFileTest, FailureNamesTheFileAndTheReasonAndLeavesNothing) {
  struct Case {
    std::string path;
    std::string reason;
  };
  fs::create_directory(dir_ / "taken");
  const Case cases[] = {
      {(dir_ / "missing" / "out.png").string(), "No such file or directory"},
      {(dir_ / "taken").string(), "Is a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    try {
      WritePngFile(Pattern(2, 2), c.path);
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find(c.path), std::string::npos) << message;
      EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    }
  }
  EXPECT_EQ(Entries(), std::vector<std::string>{"taken"}) << "no temporary file is left";
  // The target directory must not have received the picture or a temporary file inside it.
  EXPECT_TRUE(fs::is_empty(dir_ / "taken"));
}

uint32_t Le32(const std::vector<uint8_t>& b, std::size_t at) {
  // The top byte is widened first because a shift by 24 in int could reach the sign bit; the lower
  // three fit. at() throws if the data is too short.
  return b.at(at) | (b.at(at + 1) << 8) | (b.at(at + 2) << 16) | (uint32_t{b.at(at + 3)} << 24);
}

TEST(EncodeBmp, BottomUpBgrRowsPaddedToFourBytes) {
  const Image image = Pattern(3, 2);
  const std::vector<uint8_t> bmp = EncodeBmp(image);
  constexpr std::size_t kRow = 12;  // 3 pixels x 3 bytes, padded
  // 54 is the 14-byte file header plus the 40-byte info header. The fields read below are the file
  // size at 2, the pixel offset at 10, width at 18, height at 22 and bits per pixel at 28. A
  // positive height means the rows are stored bottom-up.
  ASSERT_EQ(bmp.size(), 54 + 2 * kRow);
  EXPECT_EQ(bmp[0], 'B');
  EXPECT_EQ(bmp[1], 'M');
  EXPECT_EQ(Le32(bmp, 2), bmp.size());
  EXPECT_EQ(Le32(bmp, 10), 54u);
  EXPECT_EQ(Le32(bmp, 18), 3u);
  EXPECT_EQ(Le32(bmp, 22), 2u);
  EXPECT_EQ(bmp[28], 24);
  for (int32_t y = 0; y < 2; ++y) {
    // Row y = 1 starts at 54 and row y = 0 at 66.
    const std::size_t row = 54 + static_cast<std::size_t>(1 - y) * kRow;  // bottom row first
    for (int32_t x = 0; x < 3; ++x) {
      const Pixel p = image.at(x, y);
      const std::size_t at = row + static_cast<std::size_t>(x) * 3;
      EXPECT_EQ(bmp[at], p & 0xFF) << x << "," << y;
      EXPECT_EQ(bmp[at + 1], (p >> 8) & 0xFF) << x << "," << y;
      EXPECT_EQ(bmp[at + 2], (p >> 16) & 0xFF) << x << "," << y;
    }
    // Three pixels fill bytes 0 to 8, so 9 to 11 are padding.
    for (std::size_t pad = 9; pad < kRow; ++pad) EXPECT_EQ(bmp[row + pad], 0);
  }
}

TEST(ClipboardPicture, BmpShowsThePngsPixels) {
  const Image image = Pattern(7, 4);
  ClipboardPicture picture(EncodePng(image));
  EXPECT_EQ(picture.Bmp(), EncodeBmp(image));
  // Construction must accept bytes that are no PNG; the error appears only when Bmp() is asked
  // for.
  ClipboardPicture broken(std::vector<uint8_t>{1, 2, 3});
  EXPECT_THROW(broken.Bmp(), PngError);
}

}  // namespace
}  // namespace quorvels
