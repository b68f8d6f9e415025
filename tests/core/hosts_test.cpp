// The session's hosts: a session with none answers from the silent ones, and
// each session asks only its own.
#include <gtest/gtest.h>

#include "core/app_services.h"
#include "core/session.h"
#include "support/recording_app.h"
#include "support/scripted_uihost.h"
#include "support/witnessed_session.h"

namespace qor::test {
namespace {

TEST(Hosts, ASessionWithoutHostsAsksTheSilentOnes) {
    WitnessedSession s;
    EXPECT_EQ(&ui(s), &silentUiHost());
    EXPECT_EQ(msgBox(s, "x", MsgButtons::YesNoCancel, MsgIcon::None, "", 2), MsgReply::No);
    EXPECT_EQ(msgBox(s, "x", MsgButtons::OKCancel, MsgIcon::None, "", 1), MsgReply::OK);
    app(s).setStatusText(1, "nobody shows this"); // does nothing, and does not fail
}

TEST(Hosts, EachSessionAsksItsOwnHost) {
    WitnessedSession a, b;
    ScopedScriptedUi uiA(a), uiB(b);
    RecordingApp appA;
    a.hosts.app = &appA;
    uiB.host.replies = {MsgReply::No};
    EXPECT_EQ(msgBox(b, "to b", MsgButtons::YesNo), MsgReply::No);
    EXPECT_EQ(msgBox(a, "to a"), MsgReply::OK);
    app(a).setStatusText(1, "for a");
    app(b).setStatusText(1, "for b");
    ASSERT_EQ(uiA.host.texts(), std::vector<std::string>{"to a"});
    ASSERT_EQ(uiB.host.texts(), std::vector<std::string>{"to b"});
    EXPECT_EQ(appA.status, (std::map<int, std::string>{{1, "for a"}}));
}

} // namespace
} // namespace qor::test
