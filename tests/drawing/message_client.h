// A client of the window-message service for the tests: it logs its calls,
// answers with the response it is given and can pass the message on or fail.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "drawing/message_service.h"
#include "platform/errors.h"

namespace qor::test {

class Client : public ISubclass {
public:
    Client(std::string name, std::vector<std::string>& log, long response = msgResponse::Consume, long result = 0)
        : name(std::move(name)), log(log), response(response), result(result) {}
    std::string name;
    std::vector<std::string>& log;
    long response;
    long result;
    bool callOld = false;
    bool fail = false;
    std::vector<int> seenMessages;
    std::function<void()> onCall;

    long MsgResponse() override {
        seenMessages.push_back(CurrentMessageResponse());
        return response;
    }
    long WindowProc(WindowHandle h, int msg, MessageParam w, MessageParam l) override {
        log.push_back(name);
        if (onCall) onCall();
        if (fail) throw QorError(5, "test", "client failure");
        if (callOld) return CallOldWindowProc(h, msg, w, l) + 1;
        return result;
    }
};

// The error number an attach or detach raises, 0 when none.
inline int errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const QorError& e) {
        EXPECT_EQ(e.source(), "AttachMessage");
        return e.number();
    }
    return 0;
}

} // namespace qor::test
