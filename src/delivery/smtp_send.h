#pragma once
// Hands one message to the site's SMTP server (libcurl): always over TLS,
// STARTTLS on the submission port or TLS from the start, the server's
// certificate checked, and a log-on when a user is set.
#include <string>
#include <vector>

#include "common/settings.h"
#include "delivery/mail_message.h"

namespace quarnel::delivery {

struct MailReceipt {
    std::vector<std::string> recipients;  // to and cc, in order
    std::string messageId;                // our Message-ID header
    std::string serverReply;              // the server's answer to the message ("250 ... queued as ...")
};

// Whether the settings can send mail at all: a server and a valid sender.
// Fails with a QuarnelError (kMailSetupWrong) saying what is missing.
void checkMailSettings(const MailSettings& settings);

// Sends it; fails with a QuarnelError (kMailFailed) that names the server and
// quotes its reply when it refuses the log-on, a recipient or the message,
// cannot be reached, or drops the connection before it has taken the whole
// message. The password never appears in the error.
MailReceipt sendMail(const MailSettings& settings, const MailMessage& message);

}  // namespace quarnel::delivery
