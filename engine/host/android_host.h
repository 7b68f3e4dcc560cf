#pragma once
// The host on Android: the SDL activity of the game's APK. Hooks are Java methods of
// the current activity, called by name with no arguments ("()V"). The activity sends
// messages back through the native method
//
//   package org.hitchhaul; class HostBridge {
//       static native void sendMessage(String objectName, String operation, String argument);
//   }
//
// which may run on any Java thread; messages reach their receivers on the game's main
// thread at the next frame. Compiled only for Android.

#ifdef __ANDROID__

#include "engine/host/host_bridge.h"

namespace hh {

class AndroidHost : public HostBridge {
public:
    AndroidHost();
    ~AndroidHost() override;
    AndroidHost(const AndroidHost&) = delete;
    AndroidHost& operator=(const AndroidHost&) = delete;

    void Call(const std::string& methodName) override;
    // A method of the activity returning a String ("()Ljava/lang/String;"); "-1" when
    // the activity lacks it, throws, or returns null.
    std::string Ask(const std::string& methodName) override;

    // The activity's ad network decides what a "ShowVideo" brings.
    bool CanShowRewardedVideo() const override { return true; }

    // The instance the Java side's messages go to (null before one is created).
    static AndroidHost* Active();

protected:
    // Checked pages open through SDL's URL opener (the system's browser or viewer).
    bool OpenUrl(const std::string& url) override;
};

}  // namespace hh

#endif  // __ANDROID__
