// The engine contract as the requests use it: log-on from the settings, the
// preview switches, and the common end's handling of an empty preview.
#include <gtest/gtest.h>

#include "common/settings.h"
#include "forms/recording_host.h"
#include "requests/engine_session.h"
#include "requests/recording_engine.h"

using namespace quarnel;
using namespace quarnel::requests;
using namespace quarnel::contract;

// Drives the request-side engine helpers against RecordingEngine and RecordingHost, which record
// each call for inspection. logOnWithSettings passes the connection values from the settings and
// then discards saved data. showPreviewMaximized sets six or seven preview switches and a
// maximized window. runAndCloseEmptyPreview runs once and pumps events once, and only a record
// count of exactly zero destroys the preview window and shows an information message. The last
// test checks the recorder's own rules for parameter slots, formulas and injected failures.
TEST(EngineSession, LogOnUsesTheSettingsAndNeverKeepsThePassword) {
    RecordingEngine engine;
    logOnWithSettings(engine);
    ASSERT_TRUE(engine.logOn());
    EXPECT_EQ(engine.logOn()->driver, "pdsodbc.dll");
    EXPECT_EQ(engine.logOn()->dataSource, "admindsnv2");
    EXPECT_EQ(engine.logOn()->database, "Admin");
    EXPECT_EQ(engine.logOn()->user, "Admin");
    EXPECT_TRUE(engine.logOn()->passwordGiven);
    // Exactly two calls are recorded, the log-on first and then discardSavedData().
    ASSERT_EQ(engine.history().size(), 2u);
    EXPECT_EQ(engine.history()[1], "discardSavedData()");
    // The password is only flagged as given; no recorded line may contain its text.
    for (const auto& line : engine.history()) EXPECT_EQ(line.find(settings().adminPassword), std::string::npos) << line;
}

TEST(EngineSession, PreviewSwitchesSixOrSevenAndMaximized) {
    RecordingEngine six, seven;
    // Six switches leave out GroupTree; SevenWithGroupTree adds it as the seventh.
    showPreviewMaximized(six, Switches::Six);
    showPreviewMaximized(seven, Switches::SevenWithGroupTree);
    EXPECT_EQ(six.windowState(), contract::kWindowMaximized);
    EXPECT_EQ(six.switches().size(), 6u);
    EXPECT_FALSE(six.switches().contains(contract::PreviewSwitch::GroupTree));
    EXPECT_EQ(seven.switches().size(), 7u);
    EXPECT_EQ(seven.history().at(1), "setPreviewSwitch(group_tree, true)");  // the summary's switch comes first
}

TEST(EngineSession, OnlyAnExactZeroClosesThePreviewWithNoDataToPrint) {
    // 0 is the only empty case; -1 counts as data present, just like 1 and 25.
    for (long count : {0L, -1L, 1L, 25L}) {
        forms::RecordingHost host;
        RecordingEngine engine(&host);
        engine.recordCount = count;
        engine.setWindowTitle("Godown Stock Details");
        // The third argument becomes the message box title.
        runAndCloseEmptyPreview(engine, host, "Quarnel Demo");
        EXPECT_EQ(engine.runs(), 1);
        EXPECT_EQ(host.doEventsCalls, 1);
        if (count == 0) {
            EXPECT_EQ(host.destroyedWindows, std::vector<std::string>{"Godown Stock Details"});
            ASSERT_EQ(host.messages.size(), 1u);
            EXPECT_EQ(host.messages[0].text, "No data to Print");
            EXPECT_EQ(host.messages[0].title, "Quarnel Demo");
            EXPECT_EQ(host.messages[0].icon, forms::MsgIcon::Information);
        } else {
            // With any non-zero count the preview window stays open and no message is shown.
            EXPECT_TRUE(host.windowOpen("Godown Stock Details")) << count;
            EXPECT_TRUE(host.messages.empty()) << count;
        }
    }
}

// Slot texts overwrite per index, while every selection formula is kept in order and formula()
// returns the latest; an unset slot reads as an empty string.
TEST(RecordingEngine, KeepsTheLastTextPerSlotEveryFormulaAndInjectedFailures) {
    RecordingEngine engine;
    EXPECT_EQ(engine.formula(), std::nullopt);
    engine.setParameterField(0, "strReportname;Godown BinCard;true");
    engine.setParameterField(0, "strReportname;Store BinCard;true");
    engine.setSelectionFormula("first");
    engine.setSelectionFormula("second");
    EXPECT_EQ(engine.parameterField(0), "strReportname;Store BinCard;true");
    EXPECT_EQ(engine.parameterField(7), "");
    EXPECT_EQ(engine.formulas(), (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(engine.formula(), "second");

    // failOn makes the named call throw the given error, here on run().
    engine.failOn("run", QuarnelError(errnum::EngineError, "engine", "Invalid file name."));
    EXPECT_THROW(engine.run(), QuarnelError);
}
