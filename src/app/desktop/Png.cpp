/*
 * Turns pixel rows into PNG files and back, using zlib for compression and checksums. Writing
 * builds the whole file in memory, the rows going through one deflate stream into a single IDAT
 * chunk, and opens the output only once that has worked. Reading runs the other way: it walks the
 * chunks and checks each checksum, joins the IDAT bodies, inflates them, then undoes the row
 * filters and widens each pixel to RGBA. Both report trouble by returning false with a text in
 * `error`.
 */
#include "app/desktop/Png.h"

#include <zlib.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace cs::desktop {

namespace {

// PNG integers are big-endian, so the top byte goes first: 13 becomes 0, 0, 0, 13.
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// The length field counts only the data, while the checksum covers the type and the data. That is
// why `start` is taken after the length has been appended.
void chunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data) {
    put32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start));
    put32(out, static_cast<std::uint32_t>(crc));
}

}  // namespace

bool write_png(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb,
               std::string& error) {
    const std::size_t row = static_cast<std::size_t>(width) * 3;
    // A negative width makes `row` wrap to a huge value, but the sign test comes first and rejects
    // it before `row` is used.
    if (width <= 0 || height <= 0 || rgb.size() != row * static_cast<std::size_t>(height)) {
        error = "bad image size";
        return false;
    }
    // Every row starts with filter type 0 (none).
    std::vector<std::uint8_t> raw;
    raw.reserve((row + 1) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        raw.insert(raw.end(), rgb.begin() + static_cast<std::ptrdiff_t>(row * y),
                   rgb.begin() + static_cast<std::ptrdiff_t>(row * (y + 1)));
    }
    // `packed_size` goes into compress2 as the room available and comes back as the bytes used, so
    // the buffer is cut to it afterwards; otherwise IDAT would carry unused bytes at its end.
    uLongf packed_size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> packed(packed_size);
    if (compress2(packed.data(), &packed_size, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK) {
        error = "compression failed";
        return false;
    }
    packed.resize(packed_size);

    std::vector<std::uint8_t> header;
    put32(header, static_cast<std::uint32_t>(width));
    put32(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter set, no interlace

    static const std::uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<std::uint8_t> file(signature, signature + sizeof signature);
    chunk(file, "IHDR", header);
    chunk(file, "IDAT", packed);
    chunk(file, "IEND", {});

    std::ofstream out(path, std::ios::binary);
    if (!out) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace cs::desktop

namespace cs::desktop {

namespace {

std::uint32_t get32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

// The Paeth predictor picks whichever of left, above and upper left is closest to a + b - c. With
// a=10, b=20, c=12 the estimate is 18, the distances are 8, 2 and 6, and b wins. Ties must go to
// a, then b, then c, or the decoded bytes differ from what the encoder meant.
int paeth(int a, int b, int c) {
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

}  // namespace

// `width` and `height` are set as soon as the header is accepted, so they may already have changed
// when a later step returns false. Use the outputs only after true.
bool read_png(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& rgba, std::string& error) {
    const auto fail = [&](const std::string& why) {
        error = path + ": " + why;
        return false;
    };
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail(std::string("cannot open: ") + std::strerror(errno));
    const std::vector<std::uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    static const std::uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (file.size() < 8 || std::memcmp(file.data(), signature, 8) != 0) return fail("not a PNG file");

    std::vector<std::uint8_t> packed;
    int channels = 0;
    bool ended = false;
    for (std::size_t at = 8; !ended;) {
        // A chunk takes at least 12 bytes: length, type and checksum, 4 each. Testing this first
        // also keeps the subtraction in the next check from wrapping. A file that stops without an
        // IEND chunk ends up here.
        if (at + 12 > file.size()) return fail("cut short");
        const std::uint32_t length = get32(&file[at]);
        if (length > file.size() - at - 12) return fail("a chunk runs past the end of the file");
        const std::string type(reinterpret_cast<const char*>(&file[at + 4]), 4);
        const std::uint8_t* body = &file[at + 8];
        // `length + 4` takes in the type, which lies just before the body; the stored checksum
        // comes right after it.
        if (crc32(crc32(0L, nullptr, 0), &file[at + 4], length + 4) != get32(body + length))
            return fail("damaged " + type + " chunk (checksum)");
        if (type == "IHDR") {
            if (length != 13) return fail("bad header");
            const std::uint32_t w = get32(body), h = get32(body + 4);
            const int depth = body[8], colour = body[9], interlace = body[12];
            // Maps the colour type to bytes per pixel at depth 8. Palette images (type 3) and
            // unknown types give 0 and are refused below.
            channels = colour == 0 ? 1 : colour == 4 ? 2 : colour == 2 ? 3 : colour == 6 ? 4 : 0;
            if (depth != 8 || channels == 0 || interlace != 0)
                return fail("only 8-bit grey, RGB or RGBA PNGs without interlacing are read");
            // The size limit also bounds the buffers: at most 16384 rows of 65537 bytes, about 1
            // GiB, which still fits 32-bit sizes.
            if (w == 0 || h == 0 || w > 16384 || h > 16384) return fail("bad image size");
            width = static_cast<int>(w), height = static_cast<int>(h);
        } else if (type == "IDAT") {
            // One zlib stream may be split over several IDAT chunks at any byte, so the bodies are
            // joined before inflating. Chunk types not named here are passed over once their
            // checksum has matched.
            packed.insert(packed.end(), body, body + length);
        } else if (type == "IEND") {
            ended = true;
        }
        at += 12 + length;
    }
    // `channels` stays 0 until a header is accepted, so it doubles as the sign that one was seen.
    if (channels == 0) return fail("no header");

    const std::size_t stride = static_cast<std::size_t>(width) * static_cast<std::size_t>(channels);
    // Each row has one extra byte in front for its filter type. The inflated data must fill this
    // buffer exactly; fewer bytes or more count as damage.
    std::vector<std::uint8_t> raw((stride + 1) * static_cast<std::size_t>(height));
    uLongf raw_size = static_cast<uLongf>(raw.size());
    if (uncompress(raw.data(), &raw_size, packed.data(), static_cast<uLong>(packed.size())) != Z_OK ||
        raw_size != raw.size())
        return fail("damaged pixel data");

    // Each row is unfiltered in place against the one above it.
    rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 255);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* line = &raw[static_cast<std::size_t>(y) * (stride + 1)];
        // Skips the filter byte of the row above. That row is already unfiltered because rows are
        // handled top down, and the predictors need its final values.
        const std::uint8_t* prior = y > 0 ? line - (stride + 1) + 1 : nullptr;
        const int filter = line[0];
        std::uint8_t* row = line + 1;
        if (filter > 4) return fail("unknown row filter");
        for (std::size_t i = 0; i < stride; ++i) {
            // `a` is the same channel one pixel to the left, `b` the byte above and `c` the one
            // above `a`; those outside the image count as 0.
            const int a = i >= static_cast<std::size_t>(channels) ? row[i - channels] : 0;
            const int b = prior ? prior[i] : 0;
            const int c = prior && i >= static_cast<std::size_t>(channels) ? prior[i - channels] : 0;
            const int add = filter == 1   ? a
                            : filter == 2 ? b
                            : filter == 3 ? (a + b) / 2
                            : filter == 4 ? paeth(a, b, c)
                                          : 0;
            // The sum is kept modulo 256, as the filters require: 250 + 10 is stored as 4.
            row[i] = static_cast<std::uint8_t>(row[i] + add);
        }
        std::uint8_t* out = &rgba[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 4];
        for (int x = 0; x < width; ++x, out += 4) {
            const std::uint8_t* px = row + static_cast<std::size_t>(x) * static_cast<std::size_t>(channels);
            // Grey is copied to all three colours. Images without an alpha channel keep the 255
            // that `rgba` was filled with.
            if (channels <= 2) {
                out[0] = out[1] = out[2] = px[0];
                if (channels == 2) out[3] = px[1];
            } else {
                out[0] = px[0], out[1] = px[1], out[2] = px[2];
                if (channels == 4) out[3] = px[3];
            }
        }
    }
    return true;
}

}  // namespace cs::desktop
