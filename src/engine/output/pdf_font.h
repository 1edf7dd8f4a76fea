#pragma once
// The report font as a PDF writer needs it: each character's glyph id and
// advance (read from the font file once, then kept), the glyphs a document
// used, and at the end the font program cut down to those glyphs, their
// widths and the map back to characters that makes the text searchable.
//
// Glyph ids stay those of the whole font, so pages can be written before it
// is known which glyphs the document will use.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quarnel::engine {

class PdfFont {
public:
    struct Glyph {
        std::uint16_t id = 0;
        std::uint16_t advance = 0;  // font units
    };

    // Opens a TrueType file. Throws QuarnelError when it cannot be read.
    explicit PdfFont(const std::string& file);
    ~PdfFont();
    PdfFont(const PdfFont&) = delete;
    PdfFont& operator=(const PdfFont&) = delete;

    // The glyph of one character, noted as used. A character the font lacks
    // gets glyph 0 with the width of its missing-glyph box.
    const Glyph& glyph(char32_t c) {
        if (c < kDirect) {
            Glyph& g = direct_[c];
            if (g.id != kUnknown) return g;
        }
        return lookUp(c);
    }

    double unitsPerEm() const { return unitsPerEm_; }
    bool used() const { return used_; }
    // Per mille of the font size, as PDF gives font dimensions.
    int ascent() const { return ascent_; }
    int descent() const { return descent_; }
    // Font units, as the layout places a baseline in its box.
    int ascentUnits() const { return ascentUnits_; }
    int descentUnits() const { return descentUnits_; }
    int capHeight() const { return capHeight_; }
    const int* boundingBox() const { return bbox_; }
    // The PostScript name with a tag naming this subset ("ABCDEF+DejaVuSans").
    std::string subsetName() const;

    // The font program holding only the used glyphs (ids unchanged).
    // Throws QuarnelError when it cannot be cut.
    std::string subsetProgram() const;
    // The W array of a CIDFontType2 for the used glyphs.
    std::string widthArray() const;
    // A ToUnicode CMap from the used glyphs to their characters.
    std::string toUnicodeMap() const;

private:
    // Characters below this are found in a table (the scripts of Europe,
    // the Middle East and India, and the symbols after them); the rest in a map.
    static constexpr char32_t kDirect = 0x3000;
    static constexpr std::uint16_t kUnknown = 0xFFFF;

    const Glyph& lookUp(char32_t c);
    Glyph load(char32_t c);

    struct Face;
    std::unique_ptr<Face> face_;
    std::string file_;
    std::string postscriptName_;
    double unitsPerEm_ = 2048;
    int ascent_ = 0, descent_ = 0, capHeight_ = 0, ascentUnits_ = 0, descentUnits_ = 0;
    int bbox_[4] = {0, 0, 0, 0};
    std::vector<Glyph> direct_;                 // characters below kDirect, filled as met
    std::unordered_map<char32_t, Glyph> rest_;  // characters above them
    std::vector<char32_t> charOf_;              // per glyph id: the first character drawn with it, 0 unused
    std::vector<std::uint16_t> advanceOf_;      // per glyph id, for the widths
    bool used_ = false;
};

}  // namespace quarnel::engine
