// What goes to the mail server before any server is involved: the addresses
// a job may name, and a message no header text can break out of.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "common/error.h"
#include "delivery/mail_address.h"
#include "delivery/mail_message.h"

namespace {

namespace fs = std::filesystem;
using quarnel::delivery::addressProblem;

TEST(MailAddress, TellsAnAddressFromText) {
    for (const char* good : {"purchasing@example.com", "a.b+stock@mail.example.co.in", "x@localhost", "o'neil@example.com"})
        EXPECT_FALSE(addressProblem(good)) << good;
    // Each of these would reach the server as a broken or a second command,
    // or as a header line of its own.
    for (const char* bad : {"", "purchasing", "@example.com", "purchasing@", "two words@example.com",
                            "a@example.com, b@example.com", "a@example.com\r\nRCPT TO:<b@example.com>",
                            "<a@example.com>", "\"quoted\"@example.com", "a..b@example.com", "a@-example.com",
                            "a@example..com", "a@exa_mple.com"})
        EXPECT_TRUE(addressProblem(bad)) << bad;
}

TEST(MailMessage, Base64MatchesTheStandardsVectors) {
    using quarnel::delivery::base64Lines;
    EXPECT_EQ(base64Lines(""), "");
    EXPECT_EQ(base64Lines("f"), "Zg==\r\n");
    EXPECT_EQ(base64Lines("fo"), "Zm8=\r\n");
    EXPECT_EQ(base64Lines("foo"), "Zm9v\r\n");
    EXPECT_EQ(base64Lines("foobar"), "Zm9vYmFy\r\n");
    EXPECT_EQ(base64Lines(std::string("\xff\x00\x80", 3)), "/wCA\r\n");
    // 57 bytes fill exactly one line of 76 characters.
    const std::string lines = base64Lines(std::string(58, 'a'));
    EXPECT_EQ(lines.find("\r\n"), 76u);
    EXPECT_EQ(lines.size(), 76u + 2 + 4 + 2);
}

TEST(MailMessage, HeaderTextCannotAddAHeaderAndNonAsciiIsEncoded) {
    quarnel::delivery::MailMessage m;
    m.from = "reports@example.com";
    m.to = {"purchasing@example.com"};
    m.subject = "Stock\r\nBcc: everyone@example.com";
    m.body = "Hello";
    const std::string plain = quarnel::delivery::composeMessage(m, "<1@example.com>", "Sun, 1 Mar 2026 06:00:00 +0000");
    EXPECT_EQ(plain.find("\r\nBcc:"), std::string::npos) << plain;
    EXPECT_NE(plain.find("Subject: Stock  Bcc: everyone@example.com\r\n"), std::string::npos);

    m.subject = "Lagerbestand Ü {date}";
    const std::string encoded = quarnel::delivery::composeMessage(m, "<1@example.com>", "Sun, 1 Mar 2026 06:00:00 +0000");
    EXPECT_NE(encoded.find("Subject: =?UTF-8?B?"), std::string::npos) << encoded;
    EXPECT_EQ(encoded.find("Ü"), std::string::npos);
}

TEST(MailMessage, AnAttachmentThatCannotBeReadIsAnErrorNamingIt) {
    quarnel::delivery::MailMessage m;
    m.from = "reports@example.com";
    m.to = {"purchasing@example.com"};
    m.attachments = {{"/nonexistent/stock.pdf", "stock.pdf"}};
    try {
        quarnel::delivery::composeMessage(m, "<1@example.com>", "Sun, 1 Mar 2026 06:00:00 +0000");
        FAIL() << "no error";
    } catch (const quarnel::QuarnelError& e) {
        EXPECT_NE(e.description().find("/nonexistent/stock.pdf"), std::string::npos) << e.description();
    }
}

}  // namespace
