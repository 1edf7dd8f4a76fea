/*
 * Checks a written workbook by reading its zip container directly with stdio and zlib. It first
 * finds the end-of-central-directory record, following the zip64 records when the 32-bit fields
 * are saturated, and reads every directory entry. It then inflates each entry directly under
 * xl/worksheets/, computing its CRC-32 and passing the output to a callback. checkWorkbook uses
 * that callback to keep the last 64 bytes of each sheet and requires each to contain the closing
 * worksheet tag. Every function reports a problem as a non-empty reason, with "" meaning success.
 */
#include "engine/output/xlsx_readback.h"

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include <fmt/format.h>

namespace quarnel::engine {

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Little-endian unsigned value of 1 to 8 bytes; the bytes 50 4b 05 06 give 0x06054b50.
std::uint64_t le(const unsigned char* p, int bytes) {
    std::uint64_t v = 0;
    for (int k = bytes - 1; k >= 0; --k) v = (v << 8) | p[k];
    return v;
}

bool readAt(std::FILE* f, std::uint64_t offset, void* buffer, std::size_t size) {
    return ::fseeko(f, static_cast<off_t>(offset), SEEK_SET) == 0 && std::fread(buffer, 1, size, f) == size;
}

struct Entry {
    std::string name;
    int method = 0;
    std::uint32_t crc = 0;
    std::uint64_t localOffset = 0;
};

constexpr std::uint32_t kEndOfDirectory = 0x06054b50, kZip64Locator = 0x07064b50, kZip64End = 0x06064b50,
                        kDirectoryEntry = 0x02014b50, kLocalHeader = 0x04034b50;

// The central directory: where it starts and how many entries it has.
std::string findDirectory(std::FILE* f, std::uint64_t& start, std::uint64_t& count) {
    if (::fseeko(f, 0, SEEK_END) != 0) return "it cannot be read";
    const auto size = static_cast<std::uint64_t>(::ftello(f));
    // The end record is 22 bytes plus a comment of at most 65535 bytes, so only this tail of the
    // file can hold it.
    const std::uint64_t tail = size < 22 + 65535 ? size : 22 + 65535;
    std::vector<unsigned char> buf(tail);
    if (!readAt(f, size - tail, buf.data(), tail)) return "it cannot be read";
    // Scans backwards from the last place a 22-byte record fits. For a 100-byte file, k starts at
    // 78. A candidate counts only when its comment length reaches exactly to the file's end, which
    // rejects the signature appearing by chance inside earlier data.
    for (std::uint64_t k = tail >= 22 ? tail - 22 + 1 : 0; k-- > 0;) {
        const unsigned char* p = buf.data() + k;
        if (le(p, 4) != kEndOfDirectory || k + 22 + le(p + 20, 2) != tail) continue;
        count = le(p + 10, 2);
        start = le(p + 16, 4);
        // 0xFFFFFFFF or 0xFFFF mean the real start or count is kept in the zip64 end record.
        if (start != 0xFFFFFFFF && count != 0xFFFF) return "";
        const std::uint64_t at = size - tail + k;  // the zip64 locator stands right before
        unsigned char loc[20], end[56];
        // The 20-byte locator holds at offset 8 the 64-bit position of the zip64 end record, whose
        // count and start lie at offsets 32 and 48.
        if (at < 20 || !readAt(f, at - 20, loc, 20) || le(loc, 4) != kZip64Locator) return "its zip64 directory is missing";
        if (!readAt(f, le(loc + 8, 8), end, 56) || le(end, 4) != kZip64End) return "its zip64 directory is damaged";
        count = le(end + 32, 8);
        start = le(end + 48, 8);
        return "";
    }
    return "it has no zip directory at its end (it is cut short)";
}

std::string readDirectory(std::FILE* f, std::vector<Entry>& entries) {
    std::uint64_t at = 0, count = 0;
    if (std::string e = findDirectory(f, at, count); !e.empty()) return e;
    for (std::uint64_t n = 0; n < count; ++n) {
        unsigned char h[46];
        if (!readAt(f, at, h, 46) || le(h, 4) != kDirectoryEntry) return "its zip directory is damaged";
        const std::size_t nameLength = le(h + 28, 2), extraLength = le(h + 30, 2), commentLength = le(h + 32, 2);
        std::vector<unsigned char> rest(nameLength + extraLength);
        // readAt left the stream just past the 46-byte fixed header, so a plain fread continues
        // with the name and extra field.
        if (!rest.empty() && std::fread(rest.data(), 1, rest.size(), f) != rest.size()) return "its zip directory is damaged";
        Entry e;
        e.name.assign(reinterpret_cast<const char*>(rest.data()), nameLength);
        e.method = static_cast<int>(le(h + 10, 2));
        e.crc = static_cast<std::uint32_t>(le(h + 16, 4));
        e.localOffset = le(h + 42, 4);
        if (e.localOffset == 0xFFFFFFFF) {  // the real offset is in the zip64 extra field, after any 64-bit sizes
            // Inside the zip64 field the uncompressed size (header offset 24) and compressed size
            // (offset 20) come first, each present only when its 32-bit field is saturated, so
            // each adds 8 bytes to skip.
            std::size_t skip = (le(h + 24, 4) == 0xFFFFFFFF ? 8 : 0) + (le(h + 20, 4) == 0xFFFFFFFF ? 8 : 0);
            for (std::size_t x = nameLength; x + 4 <= rest.size();) {
                const std::size_t id = le(&rest[x], 2), length = le(&rest[x + 2], 2);
                // Id 1 is the zip64 field. The bounds checks keep the read inside both the field
                // and the buffer, and each block is stepped over by its 4-byte header plus its
                // length.
                if (id == 1 && skip + 8 <= length && x + 4 + skip + 8 <= rest.size()) e.localOffset = le(&rest[x + 4 + skip], 8);
                x += 4 + length;
            }
        }
        entries.push_back(std::move(e));
        // The entry comment is never read, only stepped over to reach the next entry.
        at += 46 + nameLength + extraLength + commentLength;
    }
    return "";
}

std::string inflateEntry(std::FILE* f, const Entry& e,
                         const std::function<void(const std::string&, std::string_view)>& fn) {
    unsigned char h[30];
    if (!readAt(f, e.localOffset, h, 30) || le(h, 4) != kLocalHeader) return fmt::format("{} is missing", e.name);
    // Data starts after the 30-byte local header and the local name and extra lengths, which need
    // not equal the directory's.
    if (::fseeko(f, static_cast<off_t>(e.localOffset + 30 + le(h + 26, 2) + le(h + 28, 2)), SEEK_SET) != 0) {
        return fmt::format("{} cannot be read", e.name);
    }
    if (e.method != 8) return fmt::format("{} is not deflated", e.name);
    z_stream z{};
    // Negative window bits select raw deflate, the form zip stores without a zlib header.
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return "the decompressor could not start";
    // inflateEnd runs on every return path once initialisation succeeded.
    std::unique_ptr<z_stream, int (*)(z_stream*)> guard(&z, inflateEnd);
    std::vector<unsigned char> in(1 << 16), out(1 << 16);
    uLong crc = crc32(0, nullptr, 0);
    int status = Z_OK;
    while (status != Z_STREAM_END) {
        if (z.avail_in == 0) {
            z.avail_in = static_cast<uInt>(std::fread(in.data(), 1, in.size(), f));
            z.next_in = in.data();
            // Reaching end of file before Z_STREAM_END means the entry is truncated.
            if (z.avail_in == 0) return fmt::format("{} is cut short", e.name);
        }
        z.next_out = out.data();
        z.avail_out = static_cast<uInt>(out.size());
        status = inflate(&z, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) return fmt::format("{} is damaged", e.name);
        const std::size_t produced = out.size() - z.avail_out;
        // The checksum covers the decompressed bytes and is compared with the directory's value
        // once the stream ends.
        crc = crc32(crc, out.data(), static_cast<uInt>(produced));
        fn(e.name, std::string_view(reinterpret_cast<const char*>(out.data()), produced));
    }
    if (crc != e.crc) return fmt::format("{} does not match its checksum", e.name);
    return "";
}

}  // namespace

std::string readWorksheets(const std::string& path,
                           const std::function<void(const std::string& entry, std::string_view piece)>& fn) {
    File f(std::fopen(path.c_str(), "rb"));
    if (!f) return "it cannot be opened";
    std::vector<Entry> entries;
    if (std::string e = readDirectory(f.get(), entries); !e.empty()) return e;
    bool any = false;
    for (const auto& entry : entries) {
        // Takes only names with no slash after the 14-character prefix, so files in subfolders of
        // xl/worksheets/ are skipped.
        if (entry.name.rfind("xl/worksheets/", 0) != 0 || entry.name.find('/', 14) != std::string::npos) continue;
        any = true;
        if (std::string e = inflateEntry(f.get(), entry, fn); !e.empty()) return e;
    }
    // A container with no worksheet entry counts as a failure.
    return any ? "" : "it holds no worksheet";
}

std::string checkWorkbook(const std::string& path) {
    std::string current, tail;
    std::string problem;
    auto finish = [&] {
        // A sheet is checked only while no problem has been found, so the first problem found is
        // the one returned.
        if (!current.empty() && problem.empty() && tail.find("</worksheet>") == std::string::npos) {
            problem = fmt::format("{} is cut short", current);
        }
    };
    std::string e = readWorksheets(path, [&](const std::string& entry, std::string_view piece) {
        if (entry != current) {
            finish();
            current = entry;
            tail.clear();
        }
        tail.append(piece);
        // Keeping only the last 64 bytes bounds memory while still catching a closing tag split
        // across two pieces.
        if (tail.size() > 64) tail.erase(0, tail.size() - 64);
    });
    if (!e.empty()) return e;
    // The last sheet has no following entry to trigger its check, so it is checked here.
    finish();
    return problem;
}

}  // namespace quarnel::engine
