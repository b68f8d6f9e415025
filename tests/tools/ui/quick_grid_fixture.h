// The Quick Grid window's tests: a program folder with the head-code
// library, the shipped pipe data and design authorities, a document folder,
// and the inputs the window remembers.
#pragma once
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <filesystem>

#include "core/session.h"
#include "opening_app.h"
#include "quick_grid_folders.h"
#include "platform/paths.h"
#include "support/scripted_uihost.h"
#include "support/test_paths.h"
#include "tools/quick_grid.h"
#include "tools/ui/qorf13.h"
#include "support/witnessed_session.h"

namespace qor::test {

class QuickGridWindow : public ::testing::Test {
protected:
    void SetUp() override {
        quickGridFolders(s, tmp.path());
        s.hosts.warningDialog = [this](Session&) { ++warnings; };
        app.session = &s;
        s.hosts.app = &app;
        remember();
        s.sd[QuickGridOptions] = "False";
        s.sd[QuickGridOptions + 1] = "True";
        s.sd[QuickGridOptions + 2] = "yes"; // neither True nor False: left cleared
        s.sd[QuickGridOptions + 3] = "True";
    }

    // The inputs the window remembers from its last use.
    void remember() {
        const char* remembered[] = {"Cold store", "10", "260", "4", "10", "40", "30", "8", "10", "0", "0",
                                    "0.5", "1", "150", "50", "100", "100"};
        for (int i = 0; i < qg::Count; ++i) s.sd[QuickGridBox + i] = remembered[i];
        s.sd[QuickGridHeadCode] = "2";
        s.sd[sdv::ProjectFilePath] = "[Untitled]";
    }

    void leave(QORF13& w, int i, const QString& typed) {
        w.tq[std::size_t(i)]->setFocus();
        w.tq[std::size_t(i)]->selectAll();
        QTest::keyClicks(w.tq[std::size_t(i)], typed);
        w.tq_LostFocus(i);
    }

    TempDir tmp;
    WitnessedSession s;
    ScopedScriptedUi ui{s};
    OpeningApp app;
    int warnings = 0;

};

} // namespace qor::test
