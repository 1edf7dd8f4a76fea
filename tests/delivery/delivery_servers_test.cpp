// Reports sent on as a site's cron sends them: `quarnel batch` and `quarnel
// run` print through a CUPS server of the tests' own (a PDF queue, whose
// printed file is read back) and mail through a local SMTP server that
// insists on STARTTLS and a log-on and keeps what it was sent. Both servers
// are started by scripts/test (scripts/cups-server, scripts/smtp-server);
// without them these tests are skipped.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "support/command_output.h"
#include "support/demo_db.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int exitCode = -1;
    std::string out;
    std::string err;
};

std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string shell(const std::string& command) { return quarnel::testing::runCommand(command).out; }

// A PDF's words, in order, whatever the spacing a reprint gives them (and
// whatever order its text is read back in when sorted).
std::vector<std::string> pdfWords(const fs::path& pdf, bool sorted = false) {
    std::istringstream text(shell("pdftotext '" + pdf.string() + "' - 2>/dev/null"));
    std::vector<std::string> words;
    for (std::string w; text >> w;) words.push_back(w);
    if (sorted) std::sort(words.begin(), words.end());
    return words;
}

bool holdsWord(const std::vector<std::string>& words, const std::string& word) {
    return std::find(words.begin(), words.end(), word) != words.end();
}

// The first page's size in whole points ("595 x 842").
std::string pageSize(const fs::path& pdf) {
    std::smatch m;
    const std::string info = shell("pdfinfo '" + pdf.string() + "' 2>/dev/null");
    if (!std::regex_search(info, m, std::regex("Page size: +([0-9.]+) x ([0-9.]+)"))) return "";
    return std::to_string(std::lround(std::stod(m[1].str()))) + " x " + std::to_string(std::lround(std::stod(m[2].str())));
}

class Delivery : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("quarnel-delivery-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "out");
        fs::create_directories(dir_ / "logs");
    }
    void TearDown() override { fs::remove_all(dir_); }

    bool haveCups() const { return !env("QUARNEL_TEST_CUPS_QUEUE").empty(); }
    bool haveSmtp() const { return !env("QUARNEL_TEST_SMTP_PORT").empty(); }

    // The settings a site would write: the mail server, its log-on and the
    // password in a file of its own.
    void writeSettings() {
        const std::string port = haveSmtp() ? env("QUARNEL_TEST_SMTP_PORT") : "2525";
        std::ofstream(dir_ / "quarnel.toml") << "[mail]\n"
                                                "server = \"localhost\"\n"
                                                "port = " << port << "\n"
                                                "security = \"starttls\"\n"
                                                "sender = \"reports@example.com\"\n"
                                                "user = \"" << env("QUARNEL_TEST_SMTP_USER") << "\"\n"
                                                "password_file = \"" << env("QUARNEL_TEST_SMTP_PASSWORD_FILE") << "\"\n"
                                                "ca_file = \"" << env("QUARNEL_TEST_SMTP_CA") << "\"\n";
        fs::permissions(dir_ / "quarnel.toml", fs::perms::owner_read | fs::perms::owner_write);
    }

    std::string password() const {
        std::string p = readFile(env("QUARNEL_TEST_SMTP_PASSWORD_FILE"));
        while (!p.empty() && (p.back() == '\n' || p.back() == '\r')) p.pop_back();
        return p;
    }

    Outcome quarnel(const std::string& args, const std::string& extraEnv = "") {
        const std::string binaryDir = env("QUARNEL_BINARY_DIR").empty() ? fs::current_path().string()
                                                                       : env("QUARNEL_BINARY_DIR");
        const std::string command = "cd / && env QUARNEL_CONFIG='" + (dir_ / "quarnel.toml").string() +
                                    "' QUARNEL_ERROR_LOG='" + (dir_ / "logs" / "error.log").string() + "' " +
                                    extraEnv + " '" + binaryDir + "/app/quarnel' " + args + " 2>'" +
                                    (dir_ / "stderr.txt").string() + "'";
        const auto run = quarnel::testing::runCommand(command);
        Outcome o;
        o.out = run.out;
        o.exitCode = run.exitCode;
        o.err = readFile(dir_ / "stderr.txt");
        return o;
    }

    Outcome batch(const std::string& jobs, const std::string& extraEnv = "") {
        std::ofstream(dir_ / "jobs.toml") << "[defaults]\n"
                                             "db = '" << quarnel::testing::demoDatabasePath() << "'\n"
                                             "date = 'today'\n\n"
                                          << jobs;
        return quarnel("batch '" + (dir_ / "jobs.toml").string() + "' --today 2026-03-31", extraEnv);
    }

    // The file the PDF queue made of a job, once CUPS has finished it.
    fs::path printedFile(const std::string& jobId) const {
        const fs::path out = env("QUARNEL_TEST_CUPS_OUT");
        // Not a time limit on the test: a guard so that a job CUPS lost
        // fails the test instead of hanging it.
        for (int i = 0; i < 1200; ++i) {
            for (const auto& entry : fs::directory_iterator(out)) {
                const std::string name = entry.path().filename().string();
                if (name.rfind("job_" + jobId + "-", 0) == 0 && name.size() > 4 &&
                    name.substr(name.size() - 4) == ".pdf" &&
                    shell("lpstat -W completed -o 2>/dev/null").find("-" + jobId + " ") != std::string::npos)
                    return entry.path();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return {};
    }

    // The messages the SMTP server kept (their folders) whose recipients
    // include this one.
    std::vector<fs::path> mailsTo(const std::string& address) const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(env("QUARNEL_TEST_SMTP_MAIL"))) {
            const auto meta = nlohmann::json::parse(readFile(entry.path() / "meta.json"), nullptr, false);
            if (meta.is_discarded()) continue;
            for (const auto& r : meta["rcpt_tos"])
                if (r == address) found.push_back(entry.path());
        }
        return found;
    }

    // Nothing the run left behind holds the mail password.
    void expectNoSecret(const Outcome& o, const std::string& secret) const {
        ASSERT_FALSE(secret.empty());
        EXPECT_EQ(o.out.find(secret), std::string::npos);
        EXPECT_EQ(o.err.find(secret), std::string::npos);
        for (const char* log : {"error.log", "audit.log"})
            EXPECT_EQ(readFile(dir_ / "logs" / log).find(secret), std::string::npos) << log;
    }

    static std::string uniqueAddress(const std::string& who) {
        // CTest runs each test in a process of its own.
        return who + "-" + std::to_string(::getpid()) + "@example.com";
    }

    fs::path dir_;
};

std::string jobIdIn(const std::string& text) {
    std::smatch m;
    return std::regex_search(text, m, std::regex("as job ([0-9]+)")) ? m[1].str() : "";
}

TEST_F(Delivery, ABatchPrintsTheStockReportAndMailsTheStockOutList) {
    if (!haveCups() || !haveSmtp()) GTEST_SKIP() << "no test CUPS or SMTP server (scripts/test starts them)";
    writeSettings();
    const std::string purchasing = uniqueAddress("purchasing");
    const std::string manager = uniqueAddress("manager");
    const Outcome o = batch("[[job]]\n"
                            "name = 'stock'\n"
                            "node = 'Itemstock'\n"
                            "set = ['lstcate=2,3']\n"
                            "out = 'out/stock-{date}.pdf'\n"
                            "print = '" + env("QUARNEL_TEST_CUPS_QUEUE") + "'\n"
                            "\n"
                            "[[job]]\n"
                            "name = 'stock-out'\n"
                            "node = 'Stockout'\n"
                            "out = ['out/stockout-{date}.pdf', 'out/stockout-{date}.csv']\n"
                            "mail = { to = ['" + purchasing + "'], cc = ['" + manager + "'], "
                            "subject = 'Stock-out {date}', body = 'The stock-out list of the morning.' }\n");
    ASSERT_EQ(o.exitCode, 0) << o.out << o.err;

    // Printed: the queue's file holds the report's text, on the same paper.
    const fs::path written = dir_ / "out" / "stock-2026-03-31.pdf";
    const std::string jobId = jobIdIn(o.out);
    ASSERT_FALSE(jobId.empty()) << o.out;
    const fs::path printed = printedFile(jobId);
    ASSERT_FALSE(printed.empty()) << "CUPS job " << jobId << " gave no file";
    EXPECT_EQ(pdfWords(printed, true), pdfWords(written, true));
    EXPECT_TRUE(holdsWord(pdfWords(written), "OILS-000002"));
    EXPECT_EQ(pageSize(printed), pageSize(written));

    // Mailed: once, over TLS, logged on, with the files as written.
    const auto mails = mailsTo(purchasing);
    ASSERT_EQ(mails.size(), 1u);
    const auto meta = nlohmann::json::parse(readFile(mails[0] / "meta.json"));
    EXPECT_TRUE(meta["tls"].get<bool>());
    EXPECT_EQ(meta["auth_user"], env("QUARNEL_TEST_SMTP_USER"));
    EXPECT_EQ(meta["mail_from"], "reports@example.com");
    EXPECT_EQ(meta["rcpt_tos"], nlohmann::json::array({purchasing, manager}));
    EXPECT_EQ(meta["subject"], "Stock-out 2026-03-31");
    for (const char* file : {"stockout-2026-03-31.pdf", "stockout-2026-03-31.csv"}) {
        const std::string sent = readFile(dir_ / "out" / file);
        EXPECT_FALSE(sent.empty()) << file;
        EXPECT_EQ(readFile(mails[0] / "attachments" / file), sent) << file;
    }
    EXPECT_NE(readFile(mails[0] / "body.txt").find("The stock-out list of the morning."), std::string::npos);

    // The audit says where each went: the queue and job, the recipients
    // and the message's id.
    const Outcome audit = quarnel("audit");
    EXPECT_NE(audit.out.find("Itemstock  printed on " + env("QUARNEL_TEST_CUPS_QUEUE") + " job " + jobId),
              std::string::npos)
        << audit.out;
    EXPECT_NE(audit.out.find("Stockout  mailed to " + purchasing + ", cc " + manager + "  " +
                             meta["message_id"].get<std::string>()),
              std::string::npos)
        << audit.out;
    EXPECT_NE(audit.out.find("queued as Q"), std::string::npos);
    expectNoSecret(o, password());
}

TEST_F(Delivery, RunPrintsTheReportItWouldWriteAndMailsTheReportInline) {
    if (!haveCups() || !haveSmtp()) GTEST_SKIP() << "no test CUPS or SMTP server (scripts/test starts them)";
    writeSettings();
    // No --out: the PDF that would be written is printed and not kept.
    const Outcome run = quarnel("run --db '" + quarnel::testing::demoDatabasePath() +
                                "' --node Stockout --print " + env("QUARNEL_TEST_CUPS_QUEUE") + " --copies 2");
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("written: nothing\n"), std::string::npos) << run.out;
    const std::string jobId = jobIdIn(run.out);
    ASSERT_FALSE(jobId.empty()) << run.out;
    const fs::path printed = printedFile(jobId);
    ASSERT_FALSE(printed.empty());
    EXPECT_TRUE(holdsWord(pdfWords(printed), "Stockout"));

    // The report as the mail's own page, nothing attached.
    const std::string buyer = uniqueAddress("buyer");
    const Outcome o = batch("[[job]]\n"
                            "node = 'Stockout'\n"
                            "out = 'out/stockout.csv'\n"
                            "mail = { to = '" + buyer + "', subject = '{title} {date}', inline = true }\n");
    ASSERT_EQ(o.exitCode, 0) << o.out << o.err;
    const auto mails = mailsTo(buyer);
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_TRUE(fs::is_empty(mails[0] / "attachments"));
    const std::string html = readFile(mails[0] / "body.html");
    EXPECT_NE(html.find("<table"), std::string::npos) << html.substr(0, 400);
}

TEST_F(Delivery, AReportThatFindsNothingIsMailedOnlyWhenAskedFor) {
    if (!haveSmtp()) GTEST_SKIP() << "no test SMTP server (scripts/test starts it)";
    writeSettings();
    const std::string quiet = uniqueAddress("quiet");
    const std::string told = uniqueAddress("told");
    // Despatches of a month before the demo's world began.
    auto emptyReport = [](const std::string& file) {
        return "node = 'ITEMDTS'\nset = ['dtpBinCardFrom=2001-01-01', 'dtpBinCardTo=2001-01-31']\nout = 'out/" + file +
               "'\n";
    };
    const Outcome o = batch("[[job]]\n" + emptyReport("quiet.csv") + "mail = { to = '" + quiet + "' }\n\n" + "[[job]]\n" +
                            emptyReport("told.csv") + "mail = { to = '" + told + "' }\nmail_when_empty = true\n");
    ASSERT_EQ(o.exitCode, 0) << o.out << o.err;
    EXPECT_NE(o.out.find("no data"), std::string::npos) << o.out;
    EXPECT_TRUE(mailsTo(quiet).empty());
    const auto mails = mailsTo(told);
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_NE(readFile(mails[0] / "body.txt").find("found nothing"), std::string::npos);
}

// Each way a delivery fails: one sentence naming the queue or the server
// with the other side's reason, a failed job (non-zero exit), the job's
// files kept, and the password nowhere.
TEST_F(Delivery, EachFailureIsOneClearSentenceAndTheFilesAreKept) {
    if (!haveCups() || !haveSmtp()) GTEST_SKIP() << "no test CUPS or SMTP server (scripts/test starts them)";
    writeSettings();
    const std::string wrongPassword = "not-the-password-" + std::to_string(::getpid());
    const struct {
        const char* name;
        std::string delivery;
        std::string extraEnv;
        std::string says;
    } cases[] = {
        {"unknown queue", "print = 'no_such_queue'\n", "",
         "Printer queue 'no_such_queue' is not known to the print server ("},
        {"disabled queue", "print = '" + env("QUARNEL_TEST_CUPS_DISABLED") + "'\n", "",
         "Printer queue '" + env("QUARNEL_TEST_CUPS_DISABLED") + "' is disabled"},
        {"refused recipient", "mail = { to = 'refused@example.com' }\n", "",
         "The mail server localhost:" + env("QUARNEL_TEST_SMTP_PORT") +
             " refused the mail: 550 5.1.1 <refused@example.com>: Recipient address rejected"},
        {"server down mid-message", "mail = { to = 'drop@example.com' }\n", "",
         "The mail server localhost:" + env("QUARNEL_TEST_SMTP_PORT") +
             " closed the connection before it took the whole mail"},
        {"wrong password", "mail = { to = '" + uniqueAddress("never") + "' }\n",
         "QUARNEL_SMTP_PASSWORD='" + wrongPassword + "'",
         "The mail server localhost:" + env("QUARNEL_TEST_SMTP_PORT") + " refused the log-on of the mail user: 535"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_ / "out");
        fs::create_directories(dir_ / "out");
        const Outcome o = batch("[[job]]\nnode = 'Stockout'\nout = 'out/stockout.csv'\n" + c.delivery, c.extraEnv);
        EXPECT_EQ(o.exitCode, 1) << o.out << o.err;
        EXPECT_NE(o.out.find("job 1 Stockout: FAILED: " + c.says), std::string::npos) << o.out;
        EXPECT_EQ(std::count(o.out.begin(), o.out.end(), '\n'), 1) << o.out;
        EXPECT_TRUE(fs::exists(dir_ / "out" / "stockout.csv"));
        expectNoSecret(o, password());
        expectNoSecret(o, wrongPassword);
    }
    // The failures are in the audit too.
    const Outcome audit = quarnel("audit");
    EXPECT_NE(audit.out.find("printed on no_such_queue (1 copies)  failed (Printer queue 'no_such_queue'"),
              std::string::npos)
        << audit.out;
    EXPECT_NE(audit.out.find("mailed to refused@example.com  failed"), std::string::npos) << audit.out;

    // `run --print` fails the same way.
    const Outcome run = quarnel("run --db '" + quarnel::testing::demoDatabasePath() +
                                "' --node Stockout --print no_such_queue");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("quarnel: Printer queue 'no_such_queue' is not known to the print server"),
              std::string::npos)
        << run.err;
}

// A recipient that is no address stops the job before anything runs.
TEST_F(Delivery, AddressesAreCheckedBeforeTheRun) {
    writeSettings();
    const Outcome o = batch("[[job]]\nnode = 'Stockout'\nout = 'out/stockout.csv'\n"
                            "mail = { to = ['purchasing@example.com', 'stores at example.com'] }\n");
    EXPECT_NE(o.exitCode, 0);
    EXPECT_NE(o.err.find("job 1: The mail recipient 'stores at example.com' is no address: it has no @"),
              std::string::npos)
        << o.err;
    EXPECT_FALSE(fs::exists(dir_ / "out" / "stockout.csv"));
}

}  // namespace
