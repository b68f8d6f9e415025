// Set-up of the report tests: a session with a small project and the
// company details, a settings folder and program folder of their own, a
// scripted UI host and a recording print host.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "core/app_services.h"
#include "core/error_log.h"
#include "core/session.h"
#include "platform/paths.h"
#include "support/recording_print_host.h"
#include "support/scripted_uihost.h"
#include "support/test_paths.h"
#include "support/header_lines_in.h"
#include "support/witnessed_session.h"

namespace qor::test {

class ReportsTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* var : {"XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
            const char* v = std::getenv(var);
            oldEnv_.emplace_back(var, v ? std::optional<std::string>(v) : std::nullopt);
        }
        for (const char* d : {"prog", "config", "data", "jobs"}) std::filesystem::create_directories(tmp.path() / d);
        setenv("XDG_CONFIG_HOME", (tmp.path() / "config").c_str(), 1);
        setenv("XDG_DATA_HOME", (tmp.path() / "data").c_str(), 1);
        ui.host.allowUnscripted = true;
        s = std::make_unique<WitnessedSession>();
        ui.attach(*s);
        s->ProgramFolder = (tmp.path() / "prog").string();
        s->hosts.print = &printer;
        s->NewLine = "\r\n";
        s->VersionText = "2.4.1";
        s->sd[sdv::ProductTitle] = "QOR";
        s->sd[sdv::UserCompanyName] = "Acme Sprinklers Ltd";
        s->sd[sdv::UserNumber] = "U4711";
        s->sd[sdv::ReportFont] = "Courier New";
        s->sd[sdv::ScreenFont] = "Arial";
        s->FloatVars[fv::PageWidth] = 19.7;
        s->FloatVars[fv::PageHeight] = 28.4;
        qor::test::setHeader(*s, hl::ProjectName, "Mill Lane Warehouse");
        qor::test::setHeader(*s, hl::Address, "Mill Lane, Leeds");
        qor::test::setHeader(*s, hl::ProjectNumber, "J-1041");
        qor::test::setHeader(*s, hl::DesignAuthority, "BS EN 12845");
        qor::test::setHeader(*s, hl::AreaReference, "Area 2 racking");
        qor::test::setHeader(*s, hl::HazardClass, "HHS3");
        qor::test::setHeader(*s, hl::Comments, "First issue ");
        s->sd[sdv::ProjectFilePath] = (tmp.path() / "jobs" / "site.QOR").string();
    }
    void TearDown() override {
        for (const auto& [var, value] : oldEnv_) {
            if (value) setenv(var.c_str(), value->c_str(), 1);
            else unsetenv(var.c_str());
        }
    }

    TempDir tmp;
    ScopedScriptedUi ui;
    RecordingPrintHost printer;
    std::unique_ptr<WitnessedSession> s;

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> oldEnv_;
};

// A printer whose fonts draw some letters higher and lower than the report
// fonts' line, as a fallback font draws Japanese: a text holding "Tall"
// reaches `above` cm above its line and `below` below it, and a line
// printed with it is that much higher, as on the program's printers.
class ReachingPrintSurface final : public ForwardingPrintSurface {
public:
    explicit ReachingPrintSurface(RecordingPrintSurface& to, double above = 0.3, double below = 0.2)
        : ForwardingPrintSurface(to), above_(above), below_(below) {}
    TextReach textReach(const std::string& t) const override {
        return t.find("Tall") != std::string::npos ? TextReach{above_, below_} : TextReach{};
    }
    void printLine(const std::string& t) override {
        ForwardingPrintSurface::printLine(t);
        const TextReach r = textReach(t);
        setCurrentY(currentY() + r.above + r.below);
    }
    // Where the letters of a recorded text end below: its line in its font
    // and what its fonts reach beyond it.
    double bottomOf(const RecordingPrintSurface::Item& it) const {
        const TextReach r = textReach(it.text);
        return it.y + it.font.points * 1.2 / 72 * 2.54 + r.above + r.below;
    }

private:
    double above_, below_;
};

} // namespace qor::test
