#include "engine/output/pdf_writer.h"

#include <fmt/format.h>
#include <libdeflate.h>

#include <cmath>
#include <condition_variable>
#include <exception>
#include <iterator>
#include <mutex>
#include <optional>
#include <thread>

#include "common/error.h"
#include "engine/definitions/engine_errors.h"
#include "engine/layout/text_metrics.h"

namespace quarnel::engine {

namespace {

constexpr double kPointsPerMm = 72.0 / 25.4;
constexpr double kRuleWidth = 0.25 * kPointsPerMm;  // a 0.25 mm rule, as on screen
// Fastest compression: page text squeezes well at any level, and the time
// saved is most of what writing a page costs.
constexpr int kCompressionLevel = 1;

// Fixed objects; the pages follow, then the fonts.
constexpr int kCatalog = 1, kPageTree = 2, kInfo = 3, kResources = 4, kFirstFree = 5;

// Appends v rounded to hundredths, without trailing zeros ("12.5", "-3", "0.07").
void appendHundredths(std::string& out, long long v) {
    if (v < 0) out += '-', v = -v;
    char digits[24];
    int n = 0;
    long long whole = v / 100;
    do digits[n++] = static_cast<char>('0' + whole % 10), whole /= 10;
    while (whole > 0);
    while (n > 0) out += digits[--n];
    const int frac = static_cast<int>(v % 100);
    if (frac != 0) {
        out += '.';
        out += static_cast<char>('0' + frac / 10);
        if (frac % 10 != 0) out += static_cast<char>('0' + frac % 10);
    }
}

long long hundredths(double points) { return std::llround(points * 100); }

void appendNumber(std::string& out, double v) { appendHundredths(out, hundredths(v)); }

// Decodes one UTF-8 character at i and moves past it; a stray byte stands for itself as U+FFFD.
char32_t nextChar(std::string_view s, std::size_t& i) {
    const auto b = static_cast<unsigned char>(s[i++]);
    if (b < 0x80) return b;
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    if (extra == 0) return 0xFFFD;
    char32_t c = extra == 3 ? b & 0x07 : extra == 2 ? b & 0x0F : b & 0x1F;
    for (; extra > 0 && i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80; --extra) {
        c = (c << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return extra == 0 ? c : 0xFFFD;
}

// One byte of a glyph id inside a PDF literal string, written at p (at most
// two bytes); returns the end.
char* putStringByte(char* p, unsigned char b) {
    if (b == '(' || b == ')' || b == '\\') {
        *p++ = '\\';
        *p++ = static_cast<char>(b);
    } else if (b == '\r') {
        *p++ = '\\';  // a raw carriage return would be read as a line feed
        *p++ = 'r';
    } else {
        *p++ = static_cast<char>(b);
    }
    return p;
}

std::string pdfDate(const DateTime& d) {
    return fmt::format("D:{:04}{:02}{:02}{:02}{:02}{:02}", d.year, d.month, d.day, d.hour, d.minute, d.second);
}

// A text string as PDF wants any text beyond ASCII: UTF-16BE with its byte-order mark, in hex.
std::string pdfText(std::string_view utf8) {
    std::string out = "<FEFF";
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t c = nextChar(utf8, i);
        if (c >= 0x10000) {
            c -= 0x10000;
            out += fmt::format("{:04X}{:04X}", 0xD800 + (c >> 10), 0xDC00 + (c & 0x3FF));
        } else {
            out += fmt::format("{:04X}", static_cast<unsigned>(c));
        }
    }
    return out + ">";
}

}  // namespace

// One compressor for every page: setting one up costs more than a page.
// Pages are compressed whole, in the zlib format /FlateDecode reads.
struct PdfWriter::Compressor {
    libdeflate_compressor* compressor = libdeflate_alloc_compressor(kCompressionLevel);
    std::string out;
    Compressor() {
        if (!compressor) {
            throw QuarnelError(errnum::EngineError, kExportSource, "The PDF could not be compressed: out of memory");
        }
    }
    ~Compressor() { libdeflate_free_compressor(compressor); }
    std::string_view compress(std::string_view in) {
        out.resize(libdeflate_zlib_compress_bound(compressor, in.size()));
        const std::size_t size = libdeflate_zlib_compress(compressor, in.data(), in.size(), out.data(), out.size());
        if (size == 0) throw QuarnelError(errnum::EngineError, kExportSource, "The PDF could not be compressed");
        return {out.data(), size};
    }
};

// Encodes, compresses and writes finished pages on a second thread while the
// next one is laid out. One page waits at most.
class PdfWriter::Background {
public:
    explicit Background(PdfWriter& writer) : writer_(writer), thread_([this] { run(); }) {}
    ~Background() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }

    void submit(PageContent page) {
        std::vector<PageContent> written;
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return !pending_ || error_; });
        if (error_) std::rethrow_exception(error_);
        pending_ = std::move(page);
        written.swap(written_);
        lock.unlock();
        changed_.notify_all();
    }  // the pages written go here, on the thread that made them

    // Waits until every page handed over is written.
    void drain() {
        std::vector<PageContent> written;
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return (!pending_ && !busy_) || error_; });
        written.swap(written_);
        if (error_) std::rethrow_exception(error_);
    }

private:
    void run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            changed_.wait(lock, [&] { return pending_ || stop_; });
            if (!pending_) return;
            PageContent page = std::move(*pending_);
            pending_.reset();
            busy_ = true;
            lock.unlock();
            changed_.notify_all();
            std::exception_ptr error;
            try {
                writer_.writeEncoded(page);
            } catch (...) {
                error = std::current_exception();
            }
            lock.lock();
            // Handed back to be freed by the thread that laid it out: freeing
            // it here would take that thread's allocator lock for every
            // text of the page, against that thread's own allocations.
            written_.push_back(std::move(page));
            busy_ = false;
            if (error && !error_) error_ = error;
            changed_.notify_all();
        }
    }

    PdfWriter& writer_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<PageContent> pending_;
    std::vector<PageContent> written_;  // at most two: the pages written since the last submit
    bool busy_ = false, stop_ = false;
    std::exception_ptr error_;
    std::thread thread_;
};

PdfWriter::PdfWriter(Sink sink, PdfFont& regular, PdfFont& bold, Options options)
    : sink_(std::move(sink)), regular_(regular), bold_(bold), options_(std::move(options)),
      compressor_(std::make_unique<Compressor>()) {
    offsets_.assign(kFirstFree - 1, 0);
    // The binary comment tells transfer programs the file is not plain text.
    put("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
    if (options_.background) background_ = std::make_unique<Background>(*this);
}

PdfWriter::~PdfWriter() = default;

void PdfWriter::put(std::string_view bytes) {
    sink_(bytes);
    offset_ += bytes.size();
}

int PdfWriter::beginObject(int number) {
    if (number == 0) {
        offsets_.push_back(0);
        number = static_cast<int>(offsets_.size());
    }
    offsets_[static_cast<std::size_t>(number) - 1] = offset_;
    return number;
}

void PdfWriter::writeStream(int number, std::string_view data, std::string_view dictionary) {
    const std::string_view packed = compressor_->compress(data);
    beginObject(number);
    scratch_ = fmt::format("{} 0 obj\n<< /Length {} /Filter /FlateDecode{} >>\nstream\n", number, packed.size(), dictionary);
    put(scratch_);
    put(packed);
    put("\nendstream\nendobj\n");
}

void PdfWriter::addPage(PageContent page) {
    if (background_) {
        background_->submit(std::move(page));
    } else {
        writeEncoded(page);
    }
}

// On one thread at a time: the writer's own, or the background one while the
// writer's only lays pages out. The fonts note the glyphs used here.
void PdfWriter::writeEncoded(const PageContent& page) {
    encode(page, content_);
    writePage(content_, page.width, page.height);
}

void PdfWriter::writePage(const std::string& content, double width, double height) {
    const int contents = beginObject();
    offsets_.push_back(0);  // the page object, written after its contents
    const int pageObject = contents + 1;
    writeStream(contents, content, {});
    beginObject(pageObject);
    scratch_ = fmt::format("{} 0 obj\n<< /Type /Page /Parent {} 0 R /MediaBox [0 0 ", pageObject, kPageTree);
    appendNumber(scratch_, width * kPointsPerMm);
    scratch_ += ' ';
    appendNumber(scratch_, height * kPointsPerMm);
    scratch_ += fmt::format("] /Resources {} 0 R /Contents {} 0 R >>\nendobj\n", kResources, contents);
    put(scratch_);
    pages_.push_back(pageObject);
}

void PdfWriter::encode(const PageContent& page, std::string& out) {
    out.clear();
    const long long pageTop = hundredths(page.height * kPointsPerMm);
    if (!page.rules.empty()) {
        appendNumber(out, kRuleWidth);
        out += " w\n";
        for (const auto& r : page.rules) {
            appendHundredths(out, hundredths(r.x1 * kPointsPerMm));
            out += ' ';
            appendHundredths(out, pageTop - hundredths(r.y1 * kPointsPerMm));
            out += " m ";
            appendHundredths(out, hundredths(r.x2 * kPointsPerMm));
            out += ' ';
            appendHundredths(out, pageTop - hundredths(r.y2 * kPointsPerMm));
            out += " l\n";
        }
        out += "S\n";
    }
    if (page.texts.empty()) return;
    out += "BT\n";
    // Each text starts from the one before (Td is relative), in hundredths of
    // a point, so the positions add up exactly and the numbers stay short.
    long long atX = 0, atY = 0;
    const PdfFont* currentFont = nullptr;
    double currentSize = -1;
    long long currentSqueeze = 10000;  // horizontal scale in hundredths of a per cent
    std::string glyphs;
    for (const auto& t : page.texts) {
        const bool boldStyle = styleBold(t.style);
        PdfFont& font = boldStyle ? bold_ : regular_;
        const double size = page.fontSize * styleScale(t.style);  // points
        const double mmPerUnit = size / font.unitsPerEm() / kPointsPerMm;

        // Measured once: the glyphs and their advances together.
        std::string_view text = t.text;
        std::string shortened;
        auto measure = [&](std::string_view s) {
            // Each character is one glyph of two bytes, each escaped at most to two.
            glyphs.resize(s.size() * 4);
            char* end = glyphs.data();
            long units = 0;
            for (std::size_t i = 0; i < s.size();) {
                const char32_t c = nextChar(s, i);
                if (c < 0x20) continue;  // control characters print nothing
                const PdfFont::Glyph& g = font.glyph(c);
                units += g.advance;
                end = putStringByte(end, static_cast<unsigned char>(g.id >> 8));
                end = putStringByte(end, static_cast<unsigned char>(g.id & 0xFF));
            }
            glyphs.resize(static_cast<std::size_t>(end - glyphs.data()));
            return units * mmPerUnit;
        };
        double width = measure(text);
        long long squeeze = 10000;
        // The layout fitted every text with these same widths; should one still
        // be wider than its box, a number is narrowed and a text shortened.
        if (width > t.width + 1e-6 && t.width > 0) {
            if (t.whole) {
                squeeze = std::llround(t.width / width * 10000);
                width = t.width;
            } else {
                shortened = elideText(text, t.width, {size, boldStyle});
                width = measure(shortened);
            }
        }
        if (glyphs.empty()) continue;
        double x = t.x;
        if (t.align == Align::Right) x = t.x + t.width - width;
        if (t.align == Align::Center) x = t.x + (t.width - width) / 2;
        const double ascent = font.ascentUnits() * mmPerUnit, descent = font.descentUnits() * mmPerUnit;
        const double baseline = t.y + (t.height - ascent - descent) / 2 + ascent;

        if (&font != currentFont || size != currentSize) {
            out += &font == &bold_ ? "/B " : "/R ";
            appendNumber(out, size);
            out += " Tf\n";
            currentFont = &font;
            currentSize = size;
        }
        if (squeeze != currentSqueeze) {
            appendHundredths(out, squeeze);
            out += " Tz\n";
            currentSqueeze = squeeze;
        }
        const long long toX = hundredths(x * kPointsPerMm), toY = pageTop - hundredths(baseline * kPointsPerMm);
        appendHundredths(out, toX - atX);
        out += ' ';
        appendHundredths(out, toY - atY);
        out += " Td(";
        out += glyphs;
        out += ")Tj\n";
        atX = toX, atY = toY;
    }
    out += "ET\n";
}

void PdfWriter::writeFont(PdfFont& font, int number) {
    // Type0 font, its CIDFontType2 descendant, descriptor, program, ToUnicode.
    const int descendant = number + 1, descriptor = number + 2, program = number + 3, toUnicode = number + 4;
    const std::string name = font.subsetName();
    beginObject(number);
    put(fmt::format("{} 0 obj\n<< /Type /Font /Subtype /Type0 /BaseFont /{} /Encoding /Identity-H "
                    "/DescendantFonts [{} 0 R] /ToUnicode {} 0 R >>\nendobj\n",
                    number, name, descendant, toUnicode));
    beginObject(descendant);
    put(fmt::format("{} 0 obj\n<< /Type /Font /Subtype /CIDFontType2 /BaseFont /{} "
                    "/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> "
                    "/FontDescriptor {} 0 R /CIDToGIDMap /Identity /DW 1000 /W {} >>\nendobj\n",
                    descendant, name, descriptor, font.widthArray()));
    const int* box = font.boundingBox();
    beginObject(descriptor);
    put(fmt::format("{} 0 obj\n<< /Type /FontDescriptor /FontName /{} /Flags 32 /FontBBox [{} {} {} {}] "
                    "/ItalicAngle 0 /Ascent {} /Descent {} /CapHeight {} /StemV 80 /FontFile2 {} 0 R >>\nendobj\n",
                    descriptor, name, box[0], box[1], box[2], box[3], font.ascent(), font.descent(), font.capHeight(),
                    program));
    const std::string data = font.subsetProgram();
    writeStream(program, data, fmt::format(" /Length1 {}", data.size()));
    writeStream(toUnicode, font.toUnicodeMap(), {});
}

void PdfWriter::finish() {
    if (finished_) return;
    if (background_) {
        background_->drain();
        background_.reset();
    }
    finished_ = true;

    std::string fonts;
    for (auto [font, key] : {std::pair<PdfFont*, const char*>{&regular_, "R"}, {&bold_, "B"}}) {
        if (!font->used()) continue;
        const int number = static_cast<int>(offsets_.size()) + 1;
        offsets_.resize(offsets_.size() + 5, 0);
        writeFont(*font, number);
        fonts += fmt::format(" /{} {} 0 R", key, number);
    }
    beginObject(kResources);
    put(fmt::format("{} 0 obj\n<< /ProcSet [/PDF /Text] /Font <<{} >> >>\nendobj\n", kResources, fonts));

    // A long report's page list and cross-reference table run to megabytes:
    // they go out a piece at a time rather than as one text.
    constexpr std::size_t kPiece = 64 * 1024;
    beginObject(kPageTree);
    std::string piece = fmt::format("{} 0 obj\n<< /Type /Pages /Count {} /Kids [", kPageTree, pages_.size());
    for (int p : pages_) {
        fmt::format_to(std::back_inserter(piece), "{} 0 R ", p);
        if (piece.size() >= kPiece) put(piece), piece.clear();
    }
    put(piece + "] >>\nendobj\n");
    beginObject(kCatalog);
    put(fmt::format("{} 0 obj\n<< /Type /Catalog /Pages {} 0 R >>\nendobj\n", kCatalog, kPageTree));
    beginObject(kInfo);
    const std::string subject = options_.subject.empty() ? std::string() : " /Subject " + pdfText(options_.subject);
    put(fmt::format("{} 0 obj\n<< /Title {}{} /Creator (quarnel) /Producer (quarnel) /CreationDate ({}) >>\nendobj\n",
                    kInfo, pdfText(options_.title), subject, pdfDate(options_.created)));

    const std::uint64_t xref = offset_;
    std::string table = fmt::format("xref\n0 {}\n0000000000 65535 f \n", offsets_.size() + 1);
    for (std::uint64_t at : offsets_) {
        fmt::format_to(std::back_inserter(table), "{:010} 00000 n \n", at);
        if (table.size() >= kPiece) put(table), table.clear();
    }
    table += fmt::format("trailer\n<< /Size {} /Root {} 0 R /Info {} 0 R >>\nstartxref\n{}\n%%EOF\n",
                         offsets_.size() + 1, kCatalog, kInfo, xref);
    put(table);
}

}  // namespace quarnel::engine
