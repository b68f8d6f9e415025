// The one stand-in for the main window in tests: made a session's hosts.app,
// it records what the logic asks of the main window, both the last state of
// each panel and menu and the requests in order. A test that needs a request
// to fail or to answer derives from it.
#pragma once
#include <map>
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

    std::map<int, std::string> status, tips;           // last text and tip of each panel
    std::vector<std::pair<int, std::string>> statusTexts; // every status text, in order
    std::vector<std::pair<int, std::string>> pictures;
    std::vector<std::string> captions, mru;
    std::map<std::string, bool> menus;                  // last enabled state of each menu item
    std::vector<std::pair<std::string, bool>> menusEnabled, menusVisible; // in order
    int toolbar = 0;
    int draws = 0, viewModes = 0, clears = 0, summaries = 0, projectDataWindows = 0;
    int busyDepth = 0;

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
        status[panel] = text;
        statusTexts.emplace_back(panel, text);
    }
    void setStatusTip(int panel, const std::string& tip) override { tips[panel] = tip; }
    void setStatusPicture(int panel, const std::string& key) override { pictures.emplace_back(panel, key); }
    void setCaption(const std::string& c) override { captions.push_back(c); }
    void addFileMRU(const std::string& p) override { mru.push_back(p); }
    void setMenuEnabled(const std::string& name, bool enabled) override {
        menus[name] = enabled;
        menusEnabled.emplace_back(name, enabled);
    }
    void setMenuVisible(const std::string& name, bool visible) override { menusVisible.emplace_back(name, visible); }
    void toolbarOn(int on) override { toolbar = on; }
    void drawView() override { ++draws; }
    void setViewMode() override { ++viewModes; }
    void clearDrawing() override { ++clears; }
    void setDrawingBusy(bool busy) override { busyDepth += busy ? 1 : -1; }
    void showProjectDataWindow() override { ++projectDataWindows; }
    void showSummaryWindow() override { ++summaries; }
};

} // namespace qor::test
