/*
 * Tests the path of a message from the host to a handler: RegisterReceiver ties a name and its
 * operations to a game object, Post queues a message, and the next frame delivers it. Destroying
 * the object ends the registration. Names from outside pass through HostLogText before they are
 * logged.
 */
#include "engine/host/host_bridge.h"

#include <gtest/gtest.h>

#include "engine/core/debug_log.h"
#include "engine/core/engine.h"
#include "engine/host/recording_host.h"
#include "tests/core/engine_fixture.h"

namespace hh {
namespace {


class HostBridgeTest : public test::SceneWithClock {
protected:
    HostBridgeTest() : host(engine.AddSystem<RecordingHost>()) { DebugLog::Clear(); }
    RecordingHost& host;
};

TEST_F(HostBridgeTest, ReceiverGoneWithItsObjectTakesNoMoreMessages) {
    GameObject& go = engine.ActiveScene().CreateObject("Notice");
    int shown = 0;
    std::string argument;
    host.RegisterReceiver("Notice", go, {{"Show", [&](const std::string& a) {
                                              ++shown;
                                              argument = a;
                                          }}});
    host.Post("Notice", "Show", "-1");
    StepFrames(1);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(argument, "-1");

    engine.Destroy(go);
    // The check for the receiver comes after a frame, which gives the destruction time to take
    // effect.
    StepFrames(1);
    EXPECT_FALSE(host.HasReceiver("Notice"));
    host.Post("Notice", "Show");
    StepFrames(1);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(DebugLog::Contains("host: no receiver 'Notice'; message 'Show' ignored"));
}

TEST_F(HostBridgeTest, MessagePostedWhileDeliveringWaitsForTheNextFrame) {
    GameObject& go = engine.ActiveScene().CreateObject("Echo");
    int calls = 0;
    host.RegisterReceiver("Echo", go, {{"Ping", [&](const std::string&) {
                                            ++calls;
                                            // The handler posts to itself. If delivery kept going
                                            // until the queue was empty, this frame would never
                                            // end; instead each step delivers one Ping.
                                            host.Post("Echo", "Ping");
                                        }}});
    host.Post("Echo", "Ping");
    StepFrames(1);
    EXPECT_EQ(calls, 1);
    StepFrames(1);
    EXPECT_EQ(calls, 2);
}

TEST_F(HostBridgeTest, LogTextFromOutsideIsBoundedAndPrintable) {
    EXPECT_EQ(HostLogText("ShowYS"), "ShowYS");
    // The tab and the escape character each become one '?', while the printable "[2J" stays.
    EXPECT_EQ(HostLogText("a\tb\x1b[2J"), "a?b?[2J");
    const std::string longName(500, 'x');
    // Of 500 characters 64 are kept, and the dots come on top, making 67.
    EXPECT_EQ(HostLogText(longName), std::string(64, 'x') + "...");
}

}  // namespace
}  // namespace hh
