// `quarnel window`, the demo host, started as a user starts it: a host
// without a Qt application object of its own, on the off-screen platform, on
// a real X server (Xvfb, the xcb platform), and on a machine without a display.
#include <QImage>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <gtest/gtest.h>

#include "support/demo_db.h"

namespace {

struct Outcome {
    int exitCode = -1;
    std::string output;  // stdout and stderr
};

Outcome runShell(const std::string& command) {
    Outcome out;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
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
