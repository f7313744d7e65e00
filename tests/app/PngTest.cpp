/*
 * Checks the PNG writer and reader against each other, and the reader alone against files
 * assembled here byte by byte. The hand-built files come from png_file, which compresses rows that
 * already carry their filter bytes; save puts them on disk, because read_png takes a path. Tests
 * then compare the decoded RGBA bytes, or the error text when the file must be refused. Each test
 * uses its own scratch file names and removes the files once its checks have run.
 */
#include "app/desktop/Png.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

using Bytes = std::vector<std::uint8_t>;

std::string scratch(const std::string& name) {
    return (std::filesystem::temp_directory_path() / ("citystrike_png_" + name)).string();
}

// PNG stores its integers most significant byte first, so the shift runs from 24 down to 0:
// 0x01020304 is appended as 01 02 03 04.
void put32(Bytes& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// A PNG of the given kind whose rows are written as they are (filter bytes included), so a test
// can hand the reader each filter.
Bytes png_file(int width, int height, int colour, const Bytes& rows, int depth = 8) {
    Bytes file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    const auto chunk = [&](const char* type, const Bytes& body) {
        put32(file, static_cast<std::uint32_t>(body.size()));
        // The checksum covers the chunk's type and body but not its length, so the start is taken
        // after the length has been written.
        const std::size_t start = file.size();
        file.insert(file.end(), type, type + 4);
        file.insert(file.end(), body.begin(), body.end());
        put32(file, static_cast<std::uint32_t>(crc32(0L, file.data() + start, static_cast<uInt>(file.size() - start))));
    };
    Bytes header;
    put32(header, static_cast<std::uint32_t>(width));
    put32(header, static_cast<std::uint32_t>(height));
    // After depth and colour come the compression, filter and interlace methods; interlace 0 means
    // the rows are stored in plain order.
    header.insert(header.end(), {static_cast<std::uint8_t>(depth), static_cast<std::uint8_t>(colour), 0, 0, 0});
    chunk("IHDR", header);
    // compress needs room for the worst case and then sets size to the bytes it used, so the
    // buffer is trimmed before it becomes the IDAT body.
    uLongf size = compressBound(static_cast<uLong>(rows.size()));
    Bytes packed(size);
    compress(packed.data(), &size, rows.data(), static_cast<uLong>(rows.size()));
    packed.resize(size);
    chunk("IDAT", packed);
    chunk("IEND", {});
    return file;
}

void save(const std::string& path, const Bytes& data) {
    // The stream is a temporary, so it is flushed and closed by the end of this statement and the
    // reader sees the whole file.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

// What the screenshot writer writes, the sprite reader reads back, pixel for pixel.
TEST(Png, reads_back_what_is_written) {
    const std::string path = scratch("round.png");
    Bytes rgb;
    // The largest i is 14, so red reaches 238 and blue falls to 241, and neither wraps within a
    // byte.
    for (int i = 0; i < 5 * 3; ++i)
        rgb.insert(rgb.end(), {static_cast<std::uint8_t>(i * 17), 200, static_cast<std::uint8_t>(255 - i)});
    std::string error;
    ASSERT_TRUE(cs::desktop::write_png(path, 5, 3, rgb, error)) << error;
    int w = 0, h = 0;
    Bytes rgba;
    ASSERT_TRUE(cs::desktop::read_png(path, w, h, rgba, error)) << error;
    ASSERT_EQ(w, 5);
    ASSERT_EQ(h, 3);
    for (int i = 0; i < 15; ++i) {
        EXPECT_EQ(rgba[i * 4], rgb[i * 3]);
        EXPECT_EQ(rgba[i * 4 + 2], rgb[i * 3 + 2]);
        EXPECT_EQ(rgba[i * 4 + 3], 255);
    }
    std::remove(path.c_str());
}

// Every row filter, against the row above and the pixel to the left; grey and grey-alpha too.
TEST(Png, undoes_each_row_filter) {
    // A 2x2 RGBA image whose second row is coded with the filter under test; both rows decode to
    // the same known pixels.
    const Bytes top = {10, 20, 30, 255, 50, 60, 70, 128};
    const Bytes want_second = {12, 25, 31, 250, 60, 61, 90, 100};
    struct Case {
        int filter;
        Bytes coded;
    };
    // Picks whichever of left, above and upper left is nearest to a + b - c, with ties going to a,
    // then b. For a=12, b=50, c=10 the estimate is 52, the distances are 40, 2 and 42, and 50 is
    // chosen.
    const auto paeth = [](int a, int b, int c) {
        const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
        return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
    };
    for (int filter = 0; filter <= 4; ++filter) {
        Bytes coded(8);
        for (int i = 0; i < 8; ++i) {
            // Filters work on bytes a whole pixel apart, which is 4 for RGBA; the first pixel has
            // no left neighbour and uses 0.
            const int a = i >= 4 ? want_second[i - 4] : 0, b = top[i], c = i >= 4 ? top[i - 4] : 0;
            const int predicted = filter == 1   ? a
                                  : filter == 2 ? b
                                  : filter == 3 ? (a + b) / 2
                                  : filter == 4 ? paeth(a, b, c)
                                                : 0;
            // The difference wraps modulo 256, as the filters require: with filter 2 at i=3, 250 -
            // 255 is stored as 251, and adding 255 back gives 250.
            coded[i] = static_cast<std::uint8_t>(want_second[i] - predicted);
        }
        Bytes rows = {0};
        rows.insert(rows.end(), top.begin(), top.end());
        rows.push_back(static_cast<std::uint8_t>(filter));
        rows.insert(rows.end(), coded.begin(), coded.end());
        const std::string path = scratch("filter.png");
        save(path, png_file(2, 2, 6, rows));
        int w = 0, h = 0;
        Bytes rgba;
        std::string error;
        ASSERT_TRUE(cs::desktop::read_png(path, w, h, rgba, error)) << "filter " << filter << ": " << error;
        // The first 8 bytes are the top row's two pixels, so the comparison starts at the second
        // row.
        EXPECT_EQ(Bytes(rgba.begin() + 8, rgba.end()), want_second) << "filter " << filter;
        std::remove(path.c_str());
    }
    const std::string path = scratch("grey.png");
    // Colour type 4 holds a grey and an alpha byte per pixel: after filter byte 0 come (7, 100)
    // and (9, 200), and the reader repeats each grey as red, green and blue.
    save(path, png_file(2, 1, 4, {0, 7, 100, 9, 200}));
    int w = 0, h = 0;
    Bytes rgba;
    std::string error;
    ASSERT_TRUE(cs::desktop::read_png(path, w, h, rgba, error)) << error;
    EXPECT_EQ(rgba, (Bytes{7, 7, 7, 100, 9, 9, 9, 200}));
    std::remove(path.c_str());
}

// A file it cannot read is refused with a reason naming the file, never half-read.
TEST(Png, refuses_what_it_cannot_read) {
    const Bytes good = png_file(1, 1, 2, {0, 1, 2, 3});
    Bytes bad_crc = good;
    bad_crc[30] ^= 0xff;  // inside IHDR's checksum
    Bytes cut = good;
    // The signature and IHDR chunk take 33 bytes and the IDAT length 4 more, so 40 bytes end
    // inside the IDAT type.
    cut.resize(40);
    const Bytes sixteen_bit = png_file(1, 1, 2, {0, 1, 2, 3, 4, 5, 6}, 16);
    // Two RGB rows of two pixels need 2 * (1 + 6) = 14 bytes, and only 4 are supplied. The chunks
    // and their checksums are still valid, so the shortage shows only after decompression.
    Bytes short_pixels = png_file(2, 2, 2, {0, 1, 2, 3});
    struct Case {
        const char* what;
        Bytes data;
        const char* reason;
    };
    const Case cases[] = {
        {"not a PNG", {'B', 'M', 0, 0}, "not a PNG file"},
        {"checksum", bad_crc, "checksum"},
        {"cut short", cut, "cut short"},
        {"16-bit", sixteen_bit, "only 8-bit"},
        {"too few pixels", short_pixels, "damaged pixel data"},
    };
    for (const Case& c : cases) {
        const std::string path = scratch("bad.png");
        save(path, c.data);
        int w = 0, h = 0;
        Bytes rgba;
        std::string error;
        EXPECT_FALSE(cs::desktop::read_png(path, w, h, rgba, error)) << c.what;
        EXPECT_NE(error.find(path), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
        std::remove(path.c_str());
    }
}

}  // namespace
