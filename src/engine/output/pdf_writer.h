#pragma once
// Writes laid-out report pages as a PDF document, one page at a time: each
// page's drawing is encoded, compressed and handed to the output as soon as
// the page is added, so a report of any length needs the memory of one page.
// The fonts, the page tree and the cross-reference table follow the last page.
//
// Texts are drawn with the report font embedded as a subset (its glyph ids as
// they are in the font, widths and a map back to the characters, so the text
// can be searched and copied), at the places the layout gave them, aligned
// and vertically centred in their boxes as the screen painter draws them.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/datetime.h"
#include "engine/layout/page_layout.h"
#include "engine/output/pdf_font.h"

namespace quarnel::engine {

class PdfWriter {
public:
    // Receives the document's bytes in order; throws to stop the writing.
    using Sink = std::function<void(std::string_view bytes)>;

    struct Options {
        std::string title;
        DateTime created;
        // The document information's subject: the whole selection line, which
        // a page may print shortened.
        std::string subject;
        // Encode, compress and write pages on a second thread while the next
        // page is laid out. The bytes written are the same either way.
        bool background = false;
    };

    PdfWriter(Sink sink, PdfFont& regular, PdfFont& bold, Options options);
    ~PdfWriter();
    PdfWriter(const PdfWriter&) = delete;
    PdfWriter& operator=(const PdfWriter&) = delete;

    // Taken whole: with background, the page is encoded on the second thread.
    void addPage(PageContent page);
    // Writes the fonts, the page tree and the trailer. Nothing may follow.
    void finish();

private:
    struct Compressor;
    class Background;

    void writeEncoded(const PageContent& page);
    void encode(const PageContent& page, std::string& out);
    void writePage(const std::string& content, double width, double height);
    void put(std::string_view bytes);
    int beginObject(int number = 0);
    void writeFont(PdfFont& font, int number);
    void writeStream(int number, std::string_view data, std::string_view dictionary);

    Sink sink_;
    PdfFont& regular_;
    PdfFont& bold_;
    Options options_;
    std::uint64_t offset_ = 0;
    std::vector<std::uint64_t> offsets_;  // per object number (1 upward); 0 while unwritten
    std::vector<int> pages_;              // page object numbers
    std::string content_;                 // the page being encoded, its buffer kept for the next
    std::string scratch_;                 // an object's text, kept likewise
    std::unique_ptr<Compressor> compressor_;
    std::unique_ptr<Background> background_;
    bool finished_ = false;
};

}  // namespace quarnel::engine
