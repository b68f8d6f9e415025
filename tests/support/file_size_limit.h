// A file-size limit for the length of a scope, as `ulimit -f` sets one: a
// write past it fails with EFBIG (the signal that would end the process is
// ignored meanwhile). The limit and the signal are put back at its end.
#pragma once
#include <csignal>
#include <sys/resource.h>

namespace qor::test {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        oldSignal_ = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = old_;
        limit.rlim_cur = bytes;
        set_ = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit() { lift(); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool set() const { return set_; }
    // Ends the limit before the scope does.
    void lift() {
        if (lifted_) return;
        lifted_ = true;
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldSignal_);
    }

private:
    struct rlimit old_ {};
    void (*oldSignal_)(int) = SIG_DFL;
    bool set_ = false;
    bool lifted_ = false;
};

} // namespace qor::test
