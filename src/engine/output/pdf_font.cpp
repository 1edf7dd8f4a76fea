/*
 * Reads a TrueType file with FreeType and, as pages are encoded, caches each character's glyph id
 * and unscaled advance, noting per glyph id the first character drawn with it and its advance.
 * Characters below kDirect are cached in a table, the rest in a map. After the last page,
 * subsetName, subsetProgram, widthArray and toUnicodeMap each walk charOf_ to build the subset
 * tag, the font cut down with HarfBuzz (glyph ids kept), the W array and the ToUnicode CMap. They
 * see only glyphs looked up before they are called, so they belong after every page is written.
 */
#include "engine/output/pdf_font.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H
#include <hb-subset.h>
#include <hb.h>

#include "common/error.h"
#include "engine/definitions/engine_errors.h"

namespace quarnel::engine {

// The face is released before the library that created it.
struct PdfFont::Face {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~Face() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

namespace {

[[noreturn]] void fontError(const std::string& file, const std::string& what) {
    throw QuarnelError(errnum::EngineError, kExportSource, fmt::format("The report font '{}' {}", file, what));
}

// For example, an ascender of 1901 units at 2048 per em gives lround(928.2) = 928.
int perMille(double units, double unitsPerEm) { return static_cast<int>(std::lround(units * 1000 / unitsPerEm)); }

// Tables a PDF viewer never reads from an embedded font: text is already
// placed glyph by glyph, so shaping and kerning tables only add bytes.
constexpr const char* kDroppedTables[] = {"GSUB", "GPOS", "GDEF", "kern", "morx", "feat", "BASE", "JSTF", "MATH"};

// Above the BMP a surrogate pair is written: U+1F600 leaves 0xF600, giving D83D then DE00.
void appendUtf16Hex(std::string& out, char32_t c) {
    if (c >= 0x10000) {
        c -= 0x10000;
        out += fmt::format("{:04X}{:04X}", 0xD800 + (c >> 10), 0xDC00 + (c & 0x3FF));
    } else {
        out += fmt::format("{:04X}", static_cast<unsigned>(c));
    }
}

}  // namespace

PdfFont::PdfFont(const std::string& file) : face_(std::make_unique<Face>()), file_(file) {
    if (FT_Init_FreeType(&face_->library) != 0) fontError(file, "cannot be read: the font library did not start");
    if (FT_New_Face(face_->library, file.c_str(), 0, &face_->face) != 0) fontError(file, "cannot be read (is it installed?)");
    FT_Face f = face_->face;
    if (!FT_IS_SFNT(f) || !FT_IS_SCALABLE(f)) fontError(file, "is not a TrueType font");
    unitsPerEm_ = f->units_per_EM;
    ascentUnits_ = f->ascender;
    // FreeType gives the descender as negative; the layout wants its magnitude, while descent_
    // below keeps the sign that PDF's /Descent uses.
    descentUnits_ = -f->descender;
    ascent_ = perMille(f->ascender, unitsPerEm_);
    descent_ = perMille(f->descender, unitsPerEm_);
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(f, FT_SFNT_OS2));
    // sCapHeight exists only from OS/2 table version 2; older fonts fall back to the ascent.
    capHeight_ = os2 && os2->version >= 2 ? perMille(os2->sCapHeight, unitsPerEm_) : ascent_;
    bbox_[0] = perMille(f->bbox.xMin, unitsPerEm_), bbox_[1] = perMille(f->bbox.yMin, unitsPerEm_);
    bbox_[2] = perMille(f->bbox.xMax, unitsPerEm_), bbox_[3] = perMille(f->bbox.yMax, unitsPerEm_);
    const char* ps = FT_Get_Postscript_Name(f);
    postscriptName_ = ps ? ps : "ReportFont";
    // kUnknown marks a table slot not yet loaded, so glyph() sends its first lookup to lookUp.
    direct_.assign(kDirect, Glyph{kUnknown, 0});
    charOf_.assign(static_cast<std::size_t>(f->num_glyphs), 0);
    advanceOf_.assign(static_cast<std::size_t>(f->num_glyphs), 0);
}

PdfFont::~PdfFont() = default;

// A character the font lacks gets index 0 from FT_Get_Char_Index.
PdfFont::Glyph PdfFont::load(char32_t c) {
    Glyph g;
    g.id = static_cast<std::uint16_t>(FT_Get_Char_Index(face_->face, c));
    FT_Fixed advance = 0;
    // Unscaled: the advance in font units, exactly as the layout's table has it.
    FT_Get_Advance(face_->face, g.id, FT_LOAD_NO_SCALE, &advance);
    g.advance = static_cast<std::uint16_t>(advance);
    if (g.id < charOf_.size()) {
        // Glyph 0 is never recorded, and a glyph shared by several characters maps back only to
        // the first one met.
        if (charOf_[g.id] == 0 && g.id != 0) charOf_[g.id] = c;
        advanceOf_[g.id] = g.advance;
    }
    used_ = true;
    return g;
}

const PdfFont::Glyph& PdfFont::lookUp(char32_t c) {
    // Stored in the table so later glyph() calls return it without lookUp.
    if (c < kDirect) return direct_[c] = load(c);
    auto it = rest_.find(c);
    if (it == rest_.end()) it = rest_.emplace(c, load(c)).first;
    return it->second;
}

std::string PdfFont::subsetName() const {
    // The tag depends only on the glyphs used, so the same pages give the same file.
    std::uint32_t hash = 2166136261u;
    for (std::size_t id = 0; id < charOf_.size(); ++id) {
        if (charOf_[id] != 0) hash = (hash ^ static_cast<std::uint32_t>(id)) * 16777619u;
    }
    // Six letters, each one base-26 digit of the hash.
    std::string tag(6, 'A');
    for (char& ch : tag) {
        ch = static_cast<char>('A' + hash % 26);
        hash /= 26;
    }
    return tag + "+" + postscriptName_;
}

std::string PdfFont::subsetProgram() const {
    hb_blob_t* blob = hb_blob_create_from_file_or_fail(file_.c_str());
    if (!blob) fontError(file_, "cannot be read");
    hb_face_t* face = hb_face_create(blob, 0);
    // The face keeps its own reference to the blob, so this one can be dropped.
    hb_blob_destroy(blob);
    hb_subset_input_t* input = hb_subset_input_create_or_fail();
    if (!input) {
        hb_face_destroy(face);
        fontError(file_, "cannot be embedded: out of memory");
    }
    hb_set_t* glyphs = hb_subset_input_glyph_set(input);
    // Glyph 0, the missing-glyph box, is kept even though charOf_ never marks it.
    hb_set_add(glyphs, 0);
    for (std::size_t id = 0; id < charOf_.size(); ++id) {
        if (charOf_[id] != 0) hb_set_add(glyphs, static_cast<hb_codepoint_t>(id));
    }
    hb_set_t* dropped = hb_subset_input_set(input, HB_SUBSET_SETS_DROP_TABLE_TAG);
    for (const char* tag : kDroppedTables) hb_set_add(dropped, hb_tag_from_string(tag, 4));
    // Keeping ids means the glyph codes already written into pages and the identity CIDToGIDMap
    // still point at the right glyphs.
    hb_subset_input_set_flags(input, HB_SUBSET_FLAGS_RETAIN_GIDS);
    hb_face_t* subset = hb_subset_or_fail(face, input);
    hb_subset_input_destroy(input);
    hb_face_destroy(face);
    if (!subset) fontError(file_, "cannot be embedded: cutting it to the glyphs used failed");
    hb_blob_t* out = hb_face_reference_blob(subset);
    unsigned length = 0;
    const char* data = hb_blob_get_data(out, &length);
    std::string program(data ? data : "", data ? length : 0);
    hb_blob_destroy(out);
    hb_face_destroy(subset);
    if (program.empty()) fontError(file_, "cannot be embedded: cutting it to the glyphs used failed");
    return program;
}

std::string PdfFont::widthArray() const {
    // Runs of consecutive glyph ids share one bracket: "[36 [684 686] 50 [787]]".
    std::string out = "[";
    // Ids 36 and 37 used, 38 unused and 50 used give "[36 [w w] 50 [w]]".
    for (std::size_t id = 0; id < charOf_.size();) {
        if (charOf_[id] == 0) {
            ++id;
            continue;
        }
        out += fmt::format("{} [", id);
        for (bool first = true; id < charOf_.size() && charOf_[id] != 0; ++id, first = false) {
            out += fmt::format("{}{}", first ? "" : " ", perMille(advanceOf_[id], unitsPerEm_));
        }
        out += "] ";
    }
    // Drops the space after the last run; with no glyphs used the result is "[]".
    if (out.back() == ' ') out.pop_back();
    return out + "]";
}

std::string PdfFont::toUnicodeMap() const {
    std::vector<std::size_t> ids;
    for (std::size_t id = 0; id < charOf_.size(); ++id) {
        if (charOf_[id] != 0) ids.push_back(id);
    }
    std::string out =
        "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
        "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
        "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    // A CMap section holds at most 100 entries.
    for (std::size_t from = 0; from < ids.size(); from += 100) {
        // For example, 250 ids make sections of 100, 100 and 50.
        const std::size_t to = std::min(ids.size(), from + 100);
        out += fmt::format("{} beginbfchar\n", to - from);
        for (std::size_t i = from; i < to; ++i) {
            out += fmt::format("<{:04X}> <", ids[i]);
            appendUtf16Hex(out, charOf_[ids[i]]);
            out += ">\n";
        }
        out += "endbfchar\n";
    }
    out += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return out;
}

}  // namespace quarnel::engine
