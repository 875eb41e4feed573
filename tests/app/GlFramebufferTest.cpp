/*
 * Checks that WritePng returns an error text naming the file when the picture cannot be stored,
 * and writes a real PNG when it can.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/gl/GlFramebuffer.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/Files.h"

namespace app {
namespace {

// A picture that does not compress to nothing.
std::vector<std::uint8_t> Noise(int width, int height) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width * height * 4));
    std::uint32_t state = 12345;
    for (std::uint8_t& byte : rgba) {
        // A linear congruential generator with a fixed start, so each run gets the same picture.
        // Unsigned overflow wraps by definition, and the top byte is used because the low bits
        // repeat quickly.
        state = state * 1664525u + 1013904223u;
        byte = static_cast<std::uint8_t>(state >> 24);
    }
    return rgba;
}

TEST(WritePngTest, APictureThatDoesNotFitIsAnErrorNamingTheFile) {
    hl::test::TempDir dir;
    const std::string path = dir.File("shot.png");
    const std::vector<std::uint8_t> pixels = Noise(64, 64);
    {
        // The picture is 64 * 64 * 4 = 16384 bytes of noise, which cannot be squeezed under 4096.
        const hl::test::FileSizeLimit full(4096);  // as a disk that fills after four kilobytes
        const std::string error = WritePng(path, 64, 64, pixels);
        EXPECT_EQ(error.rfind("cannot write the screenshot " + path, 0), 0u) << error;
    }
    // The same path is used again once the limit is gone: a failed write must not spoil the next
    // one.
    EXPECT_EQ(WritePng(path, 64, 64, pixels), "");
    const std::string png = hl::test::ReadFile(path);
    ASSERT_GT(png.size(), 8u);
    // A PNG starts with one non-text byte followed by these three letters.
    EXPECT_EQ(png.substr(1, 3), "PNG");
}

TEST(WritePngTest, OnlyARegularFileIsWrittenInto) {
    hl::test::TempDir dir;
    EXPECT_EQ(WritePng(dir.Path(), 4, 4, Noise(4, 4)), "cannot write the screenshot " + dir.Path() + ": not a regular file");
    // The refusal must also leave the folder in place.
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path()));
}

}  // namespace
}  // namespace app
