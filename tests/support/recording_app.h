// The one stand-in for the main window in tests: made a session's hosts.app,
// it records what the logic asks of the main window, both the last state of
// each panel and menu and every request in order as text. Reports and
// windows answer as present when named in `present`; desktop requests are
// recorded, never carried out. A test that needs a request to fail or to
// answer otherwise derives from it.
#pragma once
#include <functional>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/app_services.h"

namespace qor::test {

class RecordingApp : public AppServices {
public:
    // Makes this the session's main window (S is the session).
    template <class S>
    S& attach(S& s) {
        s.hosts.app = this;
        return s;
    }

    // Every request in order: its kind, then its arguments, '|' before each
    // ("status|3|DXFOUT", "enable|Fsav", "toolbars|-1", "draw").
    std::vector<std::string> log;
    std::map<int, std::string> status, tips;           // last text and tip of each panel
    std::vector<std::pair<int, std::string>> statusTexts; // every status text, in order
    std::vector<std::pair<int, std::string>> pictures;
    std::vector<std::string> captions, mru;
    std::map<std::string, bool> menus;                  // last enabled state of each menu item
    std::vector<std::pair<std::string, bool>> menusEnabled, menusVisible; // in order
    std::vector<ShellRequest> shell;                    // desktop requests, in order
    int toolbar = 0;
    int draws = 0, viewModes = 0, clears = 0, summaries = 0, projectDataWindows = 0;
    int busyDepth = 0;
    // Kinds of the reports and windows this main window has ("fullReport",
    // "exportReport", "summaryModeless", "headsGrid", "pipesGrid", "qorData",
    // "printoutOptions", "exportHasFile", "preferences", "storedListsReset").
    std::set<std::string> present;
    long shellAnswer = shellCode::Ok;

    // The requests of the kinds given, in order.
    std::vector<std::string> logOf(std::initializer_list<std::string> kinds) const {
        std::vector<std::string> out;
        for (const auto& entry : log) {
            const std::string kind = entry.substr(0, entry.find('|'));
            for (const auto& k : kinds)
                if (k == kind) out.push_back(entry);
        }
        return out;
    }
    // The texts one panel showed, in order.
    std::vector<std::string> statusTextsOf(int panel) const {
        std::vector<std::string> out;
        for (const auto& [p, t] : statusTexts)
            if (p == panel) out.push_back(t);
        return out;
    }
    // True when some panel showed the text at some time.
    bool statusShown(const std::string& text) const {
        for (const auto& [panel, t] : statusTexts)
            if (t == text) return true;
        return false;
    }

    void setStatusText(int panel, const std::string& text) override {
        note("status", {std::to_string(panel), text});
        status[panel] = text;
        statusTexts.emplace_back(panel, text);
    }
    void setStatusTip(int panel, const std::string& tip) override {
        note("tip", {std::to_string(panel), tip});
        tips[panel] = tip;
    }
    void setStatusPicture(int panel, const std::string& key) override {
        note("picture", {std::to_string(panel), key});
        pictures.emplace_back(panel, key);
    }
    void setCaption(const std::string& c) override {
        note("caption", {c});
        captions.push_back(c);
    }
    void setMenuEnabled(const std::string& name, bool enabled) override {
        note(enabled ? "enable" : "disable", {name});
        menus[name] = enabled;
        menusEnabled.emplace_back(name, enabled);
    }
    void setMenuVisible(const std::string& name, bool visible) override {
        note(visible ? "show" : "hide", {name});
        menusVisible.emplace_back(name, visible);
    }
    void setMenuChecked(const std::string& name, bool checked) override { note(checked ? "check" : "uncheck", {name}); }
    void toolbarOn(int on) override {
        note("toolbars", {std::to_string(on)});
        toolbar = on;
    }
    void drawView() override {
        note("draw");
        ++draws;
    }
    void setViewMode() override {
        note("viewMode");
        ++viewModes;
    }
    void clearDrawing() override {
        note("clear");
        ++clears;
    }
    void setDrawingBusy(bool busy) override {
        note(busy ? "busy" : "idle");
        busyDepth += busy ? 1 : -1;
    }
    void showProjectDataWindow() override {
        note("projectDataWindow");
        ++projectDataWindows;
    }
    void showSummaryWindow() override {
        note("summaryWindow");
        ++summaries;
    }
    void printSummary(const std::string& text, const std::string& title, const std::string& projectLine,
                      const std::string& areaReference, const std::string& subtitle) override {
        note("printSummary", {text, title, projectLine, areaReference, subtitle});
    }
    void loadCsvExportDelimiter(const std::string& delimiter) override { note("delimiter", {delimiter}); }
    bool printFullReport() override { return ask("fullReport"); }
    bool exportReportData(const std::string& folder) override { return ask("exportReport", {folder}); }
    bool showSummaryModeless() override { return ask("summaryModeless"); }
    bool showHeadsGrid() override { return ask("headsGrid"); }
    bool showPipesGrid() override { return ask("pipesGrid"); }
    bool printQorData() override { return ask("qorData"); }
    bool showPrintoutOptions() override { return ask("printoutOptions"); }
    bool exportHasFile() override { return ask("exportHasFile"); }
    bool showPreferences(bool modal) override { return ask("preferences", {modal ? "modal" : "modeless"}); }
    bool showStoredListsReset() override { return ask("storedListsReset"); }
    void unloadMainWindow() override { note("unload"); }
    long shellExecute(const ShellRequest& request) override {
        note("shell", {request.verb, request.target});
        shell.push_back(request);
        return shellAnswer;
    }
    void showCalcCsvSettings() override { note("csvSettings"); }
    void addFileMRU(const std::string& p) override {
        note("mru", {p});
        mru.push_back(p);
    }
    // A file asked to open: "open|PATH|ROAD" (the road's number). It is
    // opened (the asking window closed first) only where a derived test
    // says so; here the answer is openAnswer, and nothing is read.
    bool openAnswer = false;
    bool openProject(const std::string& p, OpenRoad road, const std::function<void()>& closeCaller) override {
        note("open", {p, std::to_string(int(road))});
        if (openAnswer && closeCaller) closeCaller();
        return openAnswer;
    }

protected:
    // Whether the report or window of this kind is there; it is asked after
    // the request is logged, so a derived test may raise an error here.
    virtual bool answer(const std::string& kind) { return present.count(kind) > 0; }

private:
    void note(const std::string& kind, std::initializer_list<std::string> args = {}) {
        std::string entry = kind;
        for (const auto& a : args) entry += "|" + a;
        log.push_back(entry);
    }
    bool ask(const std::string& kind, std::initializer_list<std::string> args = {}) {
        note(kind, args);
        return answer(kind);
    }
};

} // namespace qor::test
