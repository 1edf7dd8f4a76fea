#pragma once
// One mail as it goes to the server: headers, the text the job gives, and
// the report's files attached (or the report itself as the HTML body).
#include <string>
#include <vector>

namespace quarnel::delivery {

struct Attachment {
    std::string path;  // the file as written; attached byte for byte
    std::string name;  // as the recipient sees it
};

struct MailMessage {
    std::string from;
    std::vector<std::string> to;
    std::vector<std::string> cc;
    std::string subject;
    std::string body;                     // plain text
    std::vector<Attachment> attachments;
    std::string inlineHtml;               // when set, shown in place of the text body
                                          // (the text stays as the alternative)
};

// The MIME content type a file is attached as, by its extension.
std::string contentTypeFor(const std::string& fileName);

// The whole message (RFC 5322, CRLF line ends), its headers' texts encoded
// when not plain ASCII and every part in base64 or quoted lines, with the
// given Message-ID ("<...@...>") and Date. Fails with a QuarnelError when an
// attachment cannot be read.
std::string composeMessage(const MailMessage& message, const std::string& messageId, const std::string& date);

// base64 of bytes, in lines of 76 characters ended by CRLF.
std::string base64Lines(const std::string& bytes);

}  // namespace quarnel::delivery
