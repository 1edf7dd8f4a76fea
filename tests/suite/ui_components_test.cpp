// UiToolkit's choice by text and FormPainter's record of what it painted.
#include <gtest/gtest.h>

#include "forms/recording_host.h"
#include "suite/form_painter.h"
#include "suite/test_lists_form.h"
#include "suite/ui_toolkit.h"

using quarnel::suite::FormPainter;
using quarnel::suite::UiToolkit;

// The first two entries differ only in case, so landing on index 1 shows that the choice matches
// the text exactly rather than ignoring case.
TEST(UiToolkit, ChoosesTheEntryWithExactlyThatTextAsAClickDoes) {
    quarnel::forms::RecordingHost host;
    quarnel::testing::ListsForm form(host);
    auto& combo = form.combo();
    for (const char* text : {"Main Godown", "main godown", "Store 2"}) combo.addItem(text, 1);

    UiToolkit toolkit;
    toolkit.SelectComboItemByname(combo, "main godown");
    EXPECT_EQ(combo.listIndex(), 1);
    // Choosing an entry fires the combo's click handler once, which ListsForm counts.
    EXPECT_EQ(form.comboClicks, 1);

    toolkit.SelectComboItemByname(combo, "Main");  // no such entry: the choice stays
    EXPECT_EQ(combo.listIndex(), 1);
    toolkit.SelectComboItemByname(combo, "main godown");  // no change, no click
    EXPECT_EQ(form.comboClicks, 1);
}

TEST(FormPainter, KeepsTheColoursAndTheWindowsItPainted) {
    quarnel::SuiteColours colours;
    colours.windowBack = 0x123456;
    FormPainter painter(colours);
    quarnel::forms::RecordingHost host;
    quarnel::testing::ListsForm form(host);

    // Painting is recorded under the form's name, frmLists, which ListsForm passes to Form.
    EXPECT_FALSE(painter.hasPainted("frmLists"));
    painter.Applyformcolor(form);
    EXPECT_TRUE(painter.hasPainted("frmLists"));
    EXPECT_EQ(painter.painted(), 1);
    EXPECT_EQ(painter.colours().windowBack, 0x123456u);
    // A painter made without colours is expected to carry the window background of the current
    // settings.
    EXPECT_EQ(FormPainter().colours().windowBack, quarnel::settings().colours.windowBack);
}
