// `quarnel window`, the demo host, started as a user starts it: a host
// without a Qt application object of its own, on the off-screen platform, on
// a real X server (Xvfb, the xcb platform), and on a machine without a display.
#include <QColor>
#include <QImage>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/demo_db.h"

namespace {

struct Outcome {
    int exitCode = -1;
    std::string output;  // stdout and stderr
};

// The output holds stdout and, unless errors names a file for them, stderr.
Outcome runShell(const std::string& command, const std::string& errors = "&1") {
    Outcome out;
    FILE* pipe = ::popen((command + " 2>" + errors).c_str(), "r");
    if (!pipe) return out;
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe)) out.output += buffer.data();
    const int status = ::pclose(pipe);
    out.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

std::string quarnelBinary() {
    const char* dir = std::getenv("QUARNEL_BINARY_DIR");
    return std::string(dir ? dir : ".") + "/app/quarnel";
}

std::string picturePath(const std::string& name) {
    return (std::filesystem::temp_directory_path() / ("quarnel-window-" + std::to_string(::getpid()) + "-" + name))
        .string();
}

// The report window with "Godown Stock Details" chosen, as a PNG of its client area.
void expectWindowPicture(const std::string& path) {
    QImage picture(QString::fromStdString(path));
    ASSERT_FALSE(picture.isNull()) << path;
    EXPECT_GT(picture.width(), 500);
    EXPECT_GT(picture.height(), 300);
    EXPECT_NE(picture.pixel(10, 10), picture.pixel(picture.width() / 2, picture.height() / 2));
    std::filesystem::remove(path);
}

std::string windowCommand(const std::string& picture) {
    return quarnelBinary() + " window --db '" + quarnel::testing::demoDatabasePath() +
           "' --node Itemstock --set chkneg=1 --screenshot '" + picture + "'";
}

// A picture of a report page: mostly paper, with text drawn on it.
void expectPageWithText(const std::string& path) {
    QImage picture(QString::fromStdString(path));
    ASSERT_FALSE(picture.isNull()) << path;
    long light = 0, dark = 0;
    for (int y = 0; y < picture.height(); y += 2) {
        for (int x = 0; x < picture.width(); x += 2) {
            const int grey = qGray(picture.pixel(x, y));
            light += grey > 230;
            dark += grey < 100;
        }
    }
    const long all = static_cast<long>(picture.width() / 2) * (picture.height() / 2);
    EXPECT_GT(light, all / 3) << "no page";
    EXPECT_GT(dark, all / 200) << "no text on the page";
    std::filesystem::remove(path);
}

std::string lastLine(const std::string& text) {
    std::string s = text;
    while (!s.empty() && s.back() == '\n') s.pop_back();
    return s.substr(s.rfind('\n') + 1);
}

}  // namespace

TEST(WindowCommand, WithoutADisplayItSaysSoInOneLine) {
    const Outcome out = runShell("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " + quarnelBinary() + " window");
    EXPECT_EQ(out.exitCode, 3);
    EXPECT_NE(out.output.find("xvfb-run -a quarnel window"), std::string::npos) << out.output;
    EXPECT_NE(out.output.find("quarnel run"), std::string::npos) << out.output;
    EXPECT_EQ(std::count(out.output.begin(), out.output.end(), '\n'), 1) << out.output;
}

TEST(WindowCommand, OpensTheWindowInAHostWithoutItsOwnQtApplication) {
    const std::string picture = picturePath("offscreen.png");
    const Outcome out = runShell("QT_QPA_PLATFORM=offscreen " + windowCommand(picture));
    ASSERT_EQ(out.exitCode, 0) << out.output;
    expectWindowPicture(picture);
}

TEST(WindowCommand, StartsOnARealXServer) {
    if (runShell("command -v xvfb-run").exitCode != 0) GTEST_SKIP() << "xvfb-run is not installed";
    const std::string picture = picturePath("xvfb.png");
    const Outcome out =
        runShell("env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY xvfb-run -a " + windowCommand(picture));
    ASSERT_EQ(out.exitCode, 0) << out.output;
    expectWindowPicture(picture);
}

TEST(WindowCommand, AnUnknownNodeIsAClearErrorNotACrash) {
    const Outcome out = runShell("QT_QPA_PLATFORM=offscreen " + quarnelBinary() + " window --db '" +
                                 quarnel::testing::demoDatabasePath() + "' --node NoSuchReport");
    EXPECT_EQ(out.exitCode, 1);
    EXPECT_NE(out.output.find("no node 'NoSuchReport'"), std::string::npos) << out.output;
}

// The real start-up path end to end: the demo host on an X server, a report
// chosen, OK pressed, its preview pictured and everything closed again.
TEST(WindowCommand, RunsAReportToItsPreviewOnARealXServerAndQuits) {
    if (runShell("command -v xvfb-run").exitCode != 0) GTEST_SKIP() << "xvfb-run is not installed";
    const std::string db = quarnel::testing::demoDatabasePath();
    const std::string criteria = " --node Itemstock --set lstcate=2,3 --set chkneg=1";
    // The request's title as the headless run of the same criteria reports it.
    const std::string csv = picturePath("headless.csv");
    const Outcome headless =
        runShell(quarnelBinary() + " run --db '" + db + "'" + criteria + " --out '" + csv + "' --json", "/dev/null");
    std::filesystem::remove(csv);
    const nlohmann::json result = nlohmann::json::parse(headless.output, nullptr, false);
    ASSERT_TRUE(result.is_object()) << headless.output;
    const std::string title = result.value("window_title", "");
    ASSERT_EQ(title.rfind("Godown Stock Details - ", 0), 0u) << headless.output;

    const std::string picture = picturePath("preview.png");
    const std::string errors = picturePath("stderr.txt");
    const Outcome out = runShell("env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY xvfb-run -a " + quarnelBinary() +
                                     " window --db '" + db + "'" + criteria + " --ok --preview-screenshot '" + picture +
                                     "' --quit",
                                 "'" + errors + "'");
    std::filesystem::remove(errors);
    ASSERT_EQ(out.exitCode, 0) << out.output;
    EXPECT_EQ(lastLine(out.output), title);
    expectPageWithText(picture);
}

// A report that finds nothing: "No data to Print" is answered for the script,
// no preview is left, and asking for its picture is a clear error.
TEST(WindowCommand, NoDataToPrintLeavesNoPreviewToPicture) {
    const std::string args = " window --db '" + quarnel::testing::demoDatabasePath() +
                             "' --node ItmMove --set dtpBinCardFrom=2030-01-01 --set dtpBinCardTo=2030-12-31";
    const Outcome quit = runShell("QT_QPA_PLATFORM=offscreen " + quarnelBinary() + args + " --ok --quit");
    EXPECT_EQ(quit.exitCode, 0) << quit.output;
    EXPECT_NE(quit.output.find("message \"No data to Print\""), std::string::npos) << quit.output;

    const std::string picture = picturePath("none.png");
    const Outcome pictured =
        runShell("QT_QPA_PLATFORM=offscreen " + quarnelBinary() + args + " --preview-screenshot '" + picture + "'");
    EXPECT_EQ(pictured.exitCode, 1) << pictured.output;
    EXPECT_NE(pictured.output.find("no preview came up"), std::string::npos) << pictured.output;
    EXPECT_FALSE(std::filesystem::exists(picture));
}
