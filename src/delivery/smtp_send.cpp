/*
 * Sends one composed message over SMTP through libcurl, which is loaded at run time on the first
 * send. sendMail checks the settings, makes a fresh Message-ID and Date, and builds the recipient
 * list. It then sets up a transfer that demands TLS and a verified certificate, and runs it. The
 * message text lives in an Exchange: readPayload gives it out to libcurl in pieces, and
 * noteServerLines collects the server's reply lines into the same Exchange. When libcurl reports
 * an error, failed() turns its code and the server's last refusal into one error. On success, the
 * receipt records the server's last 2xx line.
 */
#include "delivery/smtp_send.h"

#include <curl/curl.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstring>
#include <ctime>
#include <memory>
#include <random>
#include <string_view>

#include <fmt/format.h>

#include "common/shared_library.h"
#include "delivery/delivery_error.h"
#include "delivery/mail_address.h"

namespace quarnel::delivery {

namespace {

// What libcurl reads the message from, and the server's lines it noted.
struct Exchange {
    // The whole composed message; readPayload gives it out from offset `sent` onward.
    std::string payload;
    // How many bytes of payload libcurl has already been given.
    std::size_t sent = 0;
    // Each non-empty line the server sent, with trailing CRs removed, in the order it arrived;
    // lastReply searches it from the end.
    std::vector<std::string> serverLines;
};

// libcurl's read callback. It copies at most size*count bytes from where the last call stopped,
// and returns 0 once the payload is used up, which ends the upload. Example: a 100000-byte payload
// and a 65536-byte buffer give 65536, then 34464, then 0.
std::size_t readPayload(char* buffer, std::size_t size, std::size_t count, void* user) {
    auto* x = static_cast<Exchange*>(user);
    const std::size_t n = std::min(size * count, x->payload.size() - x->sent);
    std::memcpy(buffer, x->payload.data() + x->sent, n);
    x->sent += n;
    return n;
}

// Only what the server said is kept: our own lines carry the log-on.
int noteServerLines(CURL*, curl_infotype type, char* data, std::size_t size, void* user) {
    // For SMTP, the server's reply lines come in as CURLINFO_HEADER_IN; the lines sent to the
    // server (AUTH among them) are CURLINFO_HEADER_OUT and are dropped here. A debug callback must
    // return 0.
    if (type != CURLINFO_HEADER_IN) return 0;
    // One chunk may hold several lines. Example: "250-a\r\n250 b\r\n" yields "250-a" and "250 b",
    // and a last piece with no newline is kept as well.
    std::string_view text(data, size);
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string line(text.substr(0, end));
        while (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) static_cast<Exchange*>(user)->serverLines.push_back(std::move(line));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return 0;
}

// libcurl, loaded the first time a report is mailed.
struct Libcurl {
    // Each pointer has the type of the real libcurl function, so calls through it are type-checked
    // against curl.h.
    decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&::curl_slist_free_all) slist_free_all = nullptr;
    decltype(&::curl_easy_strerror) easy_strerror = nullptr;
    decltype(&::curl_global_init) global_init = nullptr;
    decltype(&::curl_easy_init) easy_init = nullptr;
    decltype(&::curl_slist_append) slist_append = nullptr;
    decltype(&::curl_easy_setopt) easy_setopt = nullptr;
    decltype(&::curl_easy_perform) easy_perform = nullptr;
};

// Function-local statics open the library and resolve the symbols on the first call only. If the
// initialiser throws, the static is not marked done, so the next call tries again.
const Libcurl& libcurl() {
    static SharedLibrary library("libcurl.so.4");
    static const Libcurl loaded = [] {
        Libcurl lib;
        // The && chain stops at the first symbol that cannot be found.
        const bool found = library.find(lib.easy_cleanup, "curl_easy_cleanup") &&
                           library.find(lib.slist_free_all, "curl_slist_free_all") &&
                           library.find(lib.easy_strerror, "curl_easy_strerror") &&
                           library.find(lib.global_init, "curl_global_init") &&
                           library.find(lib.easy_init, "curl_easy_init") &&
                           library.find(lib.slist_append, "curl_slist_append") &&
                           library.find(lib.easy_setopt, "curl_easy_setopt") &&
                           library.find(lib.easy_perform, "curl_easy_perform");
        if (!found) throw deliveryError(kMailFailed, kMailSource, "The mail library cannot be loaded (" + library.why() + "): install libcurl4");
        return lib;
    }();
    return loaded;
}

// The deleters free through the loaded functions, so the unique_ptrs release what the same loaded
// library made.
struct CurlDeleter {
    void operator()(CURL* c) const { libcurl().easy_cleanup(c); }
};
struct ListDeleter {
    void operator()(curl_slist* l) const { libcurl().slist_free_all(l); }
};

std::string serverName(const MailSettings& s) { return fmt::format("{}:{}", s.server, s.port); }

std::string domainOf(const std::string& address) {
    const auto at = address.rfind('@');
    return at == std::string::npos ? "localhost" : address.substr(at + 1);
}

std::string newMessageId(const std::string& sender) {
    std::random_device device;
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return fmt::format("<{}.{}.{:08x}@{}>", std::chrono::duration_cast<std::chrono::milliseconds>(now).count(),
                       ::getpid(), device(), domainOf(sender));
}

// The Date header's form: weekday, day, month, year, time and numeric UTC offset, in local time.
// localtime_r fills a local tm, which leaves no shared static buffer.
std::string mailDate() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char text[64];
    std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S %z", &local);
    return text;
}

// The server's last reply of a kind ('2': taken, '4' or '5': refused);
// what libcurl says after it (QUIT's "221 Bye") is of no interest.
std::string lastReply(const Exchange& x, std::string_view kinds) {
    // Walks from the newest line back. A line matches when it has at least 3 characters, its first
    // is one of `kinds` and its second is a digit. Example: "354 End data", then "250 Ok: queued",
    // with kinds "2", returns the 250 line. Returns an empty string when no line matches.
    for (auto it = x.serverLines.rbegin(); it != x.serverLines.rend(); ++it)
        if (it->size() >= 3 && kinds.find((*it)[0]) != std::string_view::npos &&
            std::isdigit(static_cast<unsigned char>((*it)[1])))
            return *it;
    return "";
}

[[noreturn]] void failed(const MailSettings& s, CURLcode code, const char* curlDetail, const Exchange& x) {
    // Prefers the text libcurl wrote into the error buffer; the buffer starts empty, so an empty
    // buffer means libcurl wrote nothing.
    const std::string detail = *curlDetail ? curlDetail : libcurl().easy_strerror(code);
    // A refusal is the server's own answer (4xx, 5xx); libcurl's code for it
    // tells little (a refused recipient is a "send error").
    const std::string reply = lastReply(x, "45");
    const bool refused = !reply.empty();
    std::string what;
    // A denied log-on is tested first, so an AUTH refusal (a 5xx line) gets the log-on wording
    // rather than "refused the mail".
    if (code == CURLE_LOGIN_DENIED) {
        what = fmt::format("refused the log-on of the mail user: {}", reply.empty() ? detail : reply);
    } else if (refused) {
        what = fmt::format("refused the mail: {}", reply);
    } else switch (code) {
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_CONNECT:
        case CURLE_OPERATION_TIMEDOUT:
            what = fmt::format("cannot be reached ({})", detail);
            break;
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_GOT_NOTHING:
        case CURLE_PARTIAL_FILE:
            what = fmt::format("closed the connection before it took the whole mail ({})", detail);
            break;
        case CURLE_USE_SSL_FAILED:
            // sendMail sets CURLUSESSL_ALL, which makes libcurl stop with this code when the
            // server cannot switch to TLS.
            what = fmt::format("offers no STARTTLS, and mail is never sent unencrypted ({})", detail);
            break;
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CONNECT_ERROR:
            what = fmt::format("could not be trusted over TLS ({})", detail);
            break;
        default:
            what = fmt::format("did not take the mail ({})", detail);
    }
    throw deliveryError(kMailFailed, kMailSource, fmt::format("The mail server {} {}", serverName(s), what));
}

}  // namespace

// The checks run in order, and the first failure throws, so only one problem is reported. A
// password is required only when a user is named.
void checkMailSettings(const MailSettings& s) {
    auto fail = [](const std::string& what) {
        throw deliveryError(kMailSetupWrong, kMailSource,
                            "Mail is not set up: " + what + " (see [mail] in the settings file)");
    };
    if (s.server.empty()) fail("no server is named (mail.server)");
    if (s.sender.empty()) fail("no sender is named (mail.sender)");
    if (auto problem = addressProblem(s.sender)) fail(fmt::format("the sender '{}' is no address: {}", s.sender, *problem));
    if (!s.user.empty() && s.password.empty())
        fail("the mail user has no password (mail.password, mail.password_file or QUARNEL_SMTP_PASSWORD)");
}

MailReceipt sendMail(const MailSettings& s, const MailMessage& message) {
    checkMailSettings(s);
    // global_init runs once per process and its result is kept. If it failed, every later send
    // reports that the library could not be started instead of retrying.
    static const bool initialised = libcurl().global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    std::unique_ptr<CURL, CurlDeleter> curl(initialised ? libcurl().easy_init() : nullptr);
    if (!curl) throw deliveryError(kMailFailed, kMailSource, "The mail library could not be started");

    MailReceipt receipt;
    // The id is made before composing, so the header and the receipt carry the same value.
    receipt.messageId = newMessageId(s.sender);
    Exchange x;
    x.payload = composeMessage(message, receipt.messageId, mailDate());

    std::unique_ptr<curl_slist, ListDeleter> recipients;
    // Recipients from `to` come first, then `cc`. Each is wrapped in angle brackets for RCPT TO,
    // and the receipt lists them in the same order.
    for (const auto* list : {&message.to, &message.cc}) {
        for (const auto& address : *list) {
            // slist_append returns the new head of the list, so ownership is handed over with
            // release() and taken back with reset().
            recipients.reset(libcurl().slist_append(recipients.release(), ("<" + address + ">").c_str()));
            receipt.recipients.push_back(address);
        }
    }
    const bool tlsFromStart = s.security == "tls";
    const std::string url = fmt::format("{}://{}:{}/{}", tlsFromStart ? "smtps" : "smtp", s.server, s.port,
                                        domainOf(s.sender));
    const std::string from = "<" + s.sender + ">";
    // Empty at the start, so failed() can tell whether libcurl wrote a detail.
    char detail[CURL_ERROR_SIZE] = "";
    CURL* c = curl.get();
    libcurl().easy_setopt(c, CURLOPT_URL, url.c_str());
    // CURLUSESSL_ALL makes the transfer fail rather than continue unencrypted.
    libcurl().easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    libcurl().easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    // 2 requires the certificate's name to match the server's host name.
    libcurl().easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    // When set, this file replaces libcurl's default CA bundle.
    if (!s.caFile.empty()) libcurl().easy_setopt(c, CURLOPT_CAINFO, s.caFile.c_str());
    if (!s.user.empty()) {
        libcurl().easy_setopt(c, CURLOPT_USERNAME, s.user.c_str());
        // The credentials go in as options and not in the URL, so they are not part of the server
        // name used in errors.
        libcurl().easy_setopt(c, CURLOPT_PASSWORD, s.password.c_str());
    }
    libcurl().easy_setopt(c, CURLOPT_MAIL_FROM, from.c_str());
    libcurl().easy_setopt(c, CURLOPT_MAIL_RCPT, recipients.get());
    libcurl().easy_setopt(c, CURLOPT_UPLOAD, 1L);
    libcurl().easy_setopt(c, CURLOPT_READFUNCTION, readPayload);
    // `x` is a local that lives until this function returns, which is after easy_perform has
    // finished with it.
    libcurl().easy_setopt(c, CURLOPT_READDATA, &x);
    // Declares the exact upload size, which matches what readPayload will hand out.
    libcurl().easy_setopt(c, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(x.payload.size()));
    libcurl().easy_setopt(c, CURLOPT_ERRORBUFFER, detail);
    libcurl().easy_setopt(c, CURLOPT_DEBUGFUNCTION, noteServerLines);
    libcurl().easy_setopt(c, CURLOPT_DEBUGDATA, &x);
    libcurl().easy_setopt(c, CURLOPT_VERBOSE, 1L);  // only so that the server's lines reach noteServerLines
    // Keeps libcurl from using signals, for example for DNS timeouts.
    libcurl().easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    libcurl().easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 30L);
    // A server that stops answering is given up after a minute of silence.
    libcurl().easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    // Fewer than 1 byte per second for 60 seconds aborts with CURLE_OPERATION_TIMEDOUT, which
    // failed() reports as "cannot be reached".
    libcurl().easy_setopt(c, CURLOPT_LOW_SPEED_TIME, 60L);

    const CURLcode code = libcurl().easy_perform(c);
    // failed() always throws.
    if (code != CURLE_OK) failed(s, code, detail, x);
    // The last 2xx line, usually the reply to the message data.
    receipt.serverReply = lastReply(x, "2");
    return receipt;
}

}  // namespace quarnel::delivery
