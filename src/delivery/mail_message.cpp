/*
 * Builds an outgoing mail as one text. composeMessage writes the headers, then a multipart/mixed
 * body: first the plain text, or an alternative of text and HTML, then one base64 part per
 * attachment. headerText keeps header values on one line and encodes non-ASCII ones as UTF-8
 * encoded words. base64Lines encodes both the parts and those words.
 */
#include "delivery/mail_message.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <filesystem>
#include <fstream>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "delivery/delivery_error.h"

namespace quarnel::delivery {

namespace {

constexpr const char* kCrlf = "\r\n";

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes;
    if (in) bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // A file that cannot be opened leaves the stream failed without eof and is reported. A read
    // that reaches the end sets eof and counts as success, an empty file included.
    if (!in.good() && !in.eof())
        throw deliveryError(kMailFailed, kMailSource, fmt::format("The file {} cannot be read to attach it", path));
    return bytes;
}

bool plainAscii(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return c >= 0x20 && c < 0x7F; });
}

// A header's text: as it stands when plain ASCII, else as encoded words;
// line breaks never reach a header, where they would start a new one.
std::string headerText(std::string text) {
    std::replace_if(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    // Plain texts of 900 characters or more are encoded too, which splits them into folded words
    // instead of one overlong line.
    if (plainAscii(text) && text.size() < 900) return text;
    std::string out;
    // Whole UTF-8 sequences per word, each word within a header line.
    std::size_t begin = 0;
    while (begin < text.size()) {
        // 45 bytes give 60 base64 characters, and with the =?UTF-8?B? prefix and ?= suffix each
        // word is 72 long, within the 75 an encoded word may take.
        std::size_t end = std::min(text.size(), begin + 45);
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
        std::string encoded = base64Lines(text.substr(begin, end - begin));
        // base64Lines ends its output with CRLF, which must not appear inside an encoded word.
        encoded.erase(std::remove(encoded.begin(), encoded.end(), '\r'), encoded.end());
        encoded.erase(std::remove(encoded.begin(), encoded.end(), '\n'), encoded.end());
        // Later words go on folded continuation lines: CRLF plus a space keeps them in the same
        // header.
        if (!out.empty()) out += "\r\n ";
        out += "=?UTF-8?B?" + encoded + "?=";
        begin = end;
    }
    return out;
}

// A file name in a header parameter: quoted, with the characters a quoted
// string may not hold left out.
std::string quotedName(const std::string& name) {
    std::string out;
    for (char c : name)
        if (c != '"' && c != '\\' && c != '\r' && c != '\n') out += c;
    return plainAscii(out) ? "\"" + out + "\"" : "\"" + headerText(out) + "\"";
}

std::string textPart(const std::string& type, const std::string& text) {
    return fmt::format("Content-Type: {}; charset=utf-8\r\nContent-Transfer-Encoding: base64\r\n\r\n{}", type,
                       base64Lines(text));
}

}  // namespace

std::string base64Lines(const std::string& bytes) {
    static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve(bytes.size() * 4 / 3 + bytes.size() / 38 + 8);
    std::size_t lineLength = 0;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        // n is 3 except in a final group of 1 or 2 bytes, which is padded: the single byte "M"
        // encodes as TQ==.
        const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
        std::uint32_t v = static_cast<unsigned char>(bytes[i]) << 16;
        if (n > 1) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (n > 2) v |= static_cast<unsigned char>(bytes[i + 2]);
        out += kDigits[(v >> 18) & 63];
        out += kDigits[(v >> 12) & 63];
        out += n > 1 ? kDigits[(v >> 6) & 63] : '=';
        out += n > 2 ? kDigits[v & 63] : '=';
        lineLength += 4;
        // 19 groups of 4 make a 76-character line, that is 57 input bytes. An empty input yields
        // an empty string with no CRLF.
        if (lineLength == 76) {
            out += kCrlf;
            lineLength = 0;
        }
    }
    if (lineLength > 0) out += kCrlf;
    return out;
}

std::string contentTypeFor(const std::string& fileName) {
    std::string ext = std::filesystem::path(fileName).extension().string();
    // The extension is lowercased first, so Report.PDF gets application/pdf, and a name without an
    // extension gets application/octet-stream.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ext == ".pdf") return "application/pdf";
    if (ext == ".csv") return "text/csv";
    if (ext == ".html" || ext == ".htm") return "text/html";
    if (ext == ".xlsx") return "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";
    return "application/octet-stream";
}

std::string composeMessage(const MailMessage& m, const std::string& messageId, const std::string& date) {
    // The boundary need only differ from every line of the parts; base64
    // never holds '=' followed by '_', nor do our own header lines.
    const std::string boundary = "=_quarnel_" + std::to_string(std::hash<std::string>{}(messageId));
    std::string out;
    out += "From: " + m.from + kCrlf;
    out += "To: " + fmt::format("{}", fmt::join(m.to, ", ")) + kCrlf;
    if (!m.cc.empty()) out += "Cc: " + fmt::format("{}", fmt::join(m.cc, ", ")) + kCrlf;
    out += "Subject: " + headerText(m.subject) + kCrlf;
    out += "Date: " + date + kCrlf;
    out += "Message-ID: " + messageId + kCrlf;
    out += "MIME-Version: 1.0\r\n";
    out += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";

    out += "--" + boundary + kCrlf;
    if (m.inlineHtml.empty()) {
        out += textPart("text/plain", m.body);
    } else {
        const std::string alternative = boundary + "_alt";
        out += "Content-Type: multipart/alternative; boundary=\"" + alternative + "\"\r\n\r\n";
        out += "--" + alternative + kCrlf + textPart("text/plain", m.body);
        out += "--" + alternative + kCrlf + textPart("text/html", m.inlineHtml);
        out += "--" + alternative + "--\r\n";
    }
    for (const auto& a : m.attachments) {
        out += "--" + boundary + kCrlf;
        // The name appears both as the Content-Type name and as the Content-Disposition filename,
        // quoted the same way.
        out += fmt::format("Content-Type: {}; name={}\r\n", contentTypeFor(a.name), quotedName(a.name));
        out += "Content-Transfer-Encoding: base64\r\n";
        out += fmt::format("Content-Disposition: attachment; filename={}\r\n\r\n", quotedName(a.name));
        // Attachments are read only now, so an unreadable file throws from readFile and no message
        // is returned.
        out += base64Lines(readFile(a.path));
    }
    out += "--" + boundary + "--\r\n";
    return out;
}

}  // namespace quarnel::delivery
