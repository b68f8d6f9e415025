// A print host for tests: printers by name, surfaces that record into pages
// the test keeps, the documents shown, the PDF names asked for and the files
// opened.
#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/print_host.h"
#include "platform/print_surface.h"

namespace qor::test {

class RecordingPrintHost final : public PrintHost {
public:
    struct Job {
        std::string printer;
        std::string pdfFile;
        std::shared_ptr<RecordingPrintSurface> surface;
    };
    std::vector<std::string> installed = {"Office Laser", "Plotter"};
    std::string defaultName = "Office Laser";
    std::vector<PrintDocument> shown;  // documents handed to the preview
    std::vector<Job> jobs;             // printers opened, in order
    std::vector<std::string> asked;    // suggested PDF names asked about
    std::deque<std::optional<std::string>> answers; // replies to them (none left: the suggestion)
    std::vector<std::string> opened;   // files opened in a viewer
    bool failOpen = false;
    // How the documents' lines are measured for the fonts that draw them:
    // not at all by default (the recorded pages draw no letters); a test that
    // writes the documents as PDF files measures as the program's host does.
    std::function<TextReach(const PrintFont&, const std::string&)> measure;
    std::function<double(const PrintFont&, const std::string&)> measureWidth;

    std::vector<std::string> printers() override { return installed; }
    std::string defaultPrinter() override { return defaultName; }
    std::string printerPort(const std::string& name) override { return name == "Office Laser" ? "LPT1:" : "USB001"; }
    std::unique_ptr<PrintSurface> openPrinter(const std::string& printer, const std::string& pdfFile) override {
        if (failOpen) throw PrintEngineError("Printer error: no printer is installed");
        jobs.push_back({printer, pdfFile, std::make_shared<RecordingPrintSurface>()});
        return std::make_unique<Kept>(jobs.back().surface);
    }
    std::optional<std::string> askPdfFileName(const std::string& suggested) override {
        asked.push_back(suggested);
        if (answers.empty()) return suggested;
        auto a = answers.front();
        answers.pop_front();
        return a;
    }
    void openFile(const std::string& path) override { opened.push_back(path); }
    void showDocument(const PrintDocument& doc, int, bool) override { shown.push_back(doc); }
    TextReach textReach(const PrintFont& font, const std::string& text) const override {
        return measure ? measure(font, text) : TextReach{};
    }
    double textWidth(const PrintFont& font, const std::string& text) const override {
        return measureWidth ? measureWidth(font, text) : 0;
    }

    // The pages the last job printed.
    RecordingPrintSurface& lastJob() { return *jobs.back().surface; }

private:
    // Keeps the recording alive after the printout released its surface.
    class Kept final : public ForwardingPrintSurface {
    public:
        explicit Kept(std::shared_ptr<RecordingPrintSurface> r) : ForwardingPrintSurface(*r), keep_(std::move(r)) {}

    private:
        std::shared_ptr<RecordingPrintSurface> keep_;
    };
};

} // namespace qor::test
