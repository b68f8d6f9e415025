// A session writes its error logs (QOR_error.log, ErrorLog.log) into its
// program folder, which is the executable's folder unless the session is
// given one: for a test, the build's test folder. A test keeps its logs in a
// program folder of its own; one whose session writes a log into the
// executable's folder or the folder the run started in (build/tests,
// build/) fails, named, so that a run of the suite leaves no log in the
// build.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace qor::test {

class BuildFolderLogsGuard final : public ::testing::EmptyTestEventListener {
public:
    BuildFolderLogsGuard() {
        std::error_code ec;
        const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        std::vector<std::filesystem::path> folders;
        if (!ec) folders.push_back(exe.parent_path());
        const std::filesystem::path here = std::filesystem::current_path(ec);
        if (!ec && (folders.empty() || !std::filesystem::equivalent(here, folders.front(), ec))) folders.push_back(here);
        for (const auto& f : folders)
            for (const char* name : {"QOR_error.log", "ErrorLog.log"}) logs_.push_back(f / name);
    }

    // Placed before the printer of the results, so that a test it fails is
    // reported as failed.
    static void install() {
        auto& listeners = ::testing::UnitTest::GetInstance()->listeners();
        ::testing::TestEventListener* printer = listeners.Release(listeners.default_result_printer());
        listeners.Append(new BuildFolderLogsGuard);
        if (printer) listeners.Append(printer);
    }

    void OnTestStart(const ::testing::TestInfo&) override { before_ = states(); }
    void OnTestEnd(const ::testing::TestInfo&) override {
        const auto now = states();
        for (std::size_t i = 0; i < logs_.size(); ++i)
            if (now[i] != before_[i])
                ADD_FAILURE() << "The test (or one of another executable run beside it) wrote "
                              << logs_[i].string() << ": give its session a program folder of its own";
    }

private:
    // Whether each log is there, and its size.
    std::vector<std::pair<bool, std::uintmax_t>> states() const {
        std::vector<std::pair<bool, std::uintmax_t>> out;
        for (const auto& log : logs_) {
            std::error_code ec;
            const auto size = std::filesystem::file_size(log, ec);
            out.emplace_back(!ec, ec ? 0 : size);
        }
        return out;
    }
    std::vector<std::filesystem::path> logs_;
    std::vector<std::pair<bool, std::uintmax_t>> before_;
};

} // namespace qor::test
