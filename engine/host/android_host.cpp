// JNI glue to the Android activity; compiles to nothing elsewhere.
#ifdef __ANDROID__

#include "engine/host/android_host.h"

#include <SDL.h>  // SDL_AndroidGetJNIEnv / SDL_AndroidGetActivity
#include <SDL_system.h>
#include <jni.h>

#include <atomic>
#include <cctype>

#include "engine/core/debug_log.h"

namespace hh {

namespace {

// The host that receives messages from Java. It is atomic because sendMessage reads it on a Java
// thread.
std::atomic<AndroidHost*> gActive{nullptr};

// A Java method name: letters, digits, '_' and '$', not starting with a digit. Anything
// else never reaches GetMethodID.
bool IsJavaIdentifier(const std::string& s) {
    // The cast matters: isdigit and isalnum are undefined for negative char values.
    if (s.empty() || s.size() > 128 || std::isdigit(static_cast<unsigned char>(s[0]))) return false;
    for (char c : s)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$')) return false;
    return true;
}

// Returns whether an exception was pending. Most JNI calls are not allowed until it is cleared, so
// callers run this right after a lookup or a call that can throw.
bool ClearException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

// Copies the text before releasing Java's buffer. A null string, or a failed fetch, gives an empty
// one.
std::string FromJava(JNIEnv* env, jstring s) {
    if (!s) return {};
    const char* chars = env->GetStringUTFChars(s, nullptr);
    if (!chars) return {};
    std::string out(chars);
    env->ReleaseStringUTFChars(s, chars);
    return out;
}

}  // namespace

AndroidHost::AndroidHost() { gActive.store(this); }

AndroidHost::~AndroidHost() {
    AndroidHost* self = this;
    // Clears the pointer only if it still names this host, so destroying an older host leaves a
    // newer one active. A failed exchange overwrites `self`, hence the local copy.
    gActive.compare_exchange_strong(self, nullptr);
}

AndroidHost* AndroidHost::Active() { return gActive.load(); }

void AndroidHost::Call(const std::string& methodName) {
    if (!IsJavaIdentifier(methodName)) {
        DebugLog::Write("host: refused method name '" + HostLogText(methodName) + "'");
        return;
    }
    auto* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
    auto activity = static_cast<jobject>(SDL_AndroidGetActivity());  // a local reference
    if (!env || !activity) {
        DebugLog::Write("host: no activity for " + methodName);
        return;
    }
    jclass cls = env->GetObjectClass(activity);
    // "()V" matches only a method without arguments that returns void. A missing one yields null
    // and a pending exception.
    jmethodID method = cls ? env->GetMethodID(cls, methodName.c_str(), "()V") : nullptr;
    // ClearException stands first so that it runs even when `method` is null.
    if (ClearException(env) || !method) {
        DebugLog::Write("host: the activity has no method " + methodName);
    } else {
        env->CallVoidMethod(activity, method);
        if (ClearException(env)) DebugLog::Write("host: " + methodName + " threw");
    }
    if (cls) env->DeleteLocalRef(cls);
    // Local references otherwise last until native code returns to Java, so repeated calls would
    // pile them up.
    env->DeleteLocalRef(activity);
}

std::string AndroidHost::Ask(const std::string& methodName) {
    if (!IsJavaIdentifier(methodName)) {
        DebugLog::Write("host: refused method name '" + HostLogText(methodName) + "'");
        return kNoAnswer;
    }
    auto* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
    auto activity = static_cast<jobject>(SDL_AndroidGetActivity());
    if (!env || !activity) return kNoAnswer;
    // Stays the answer when the method is missing, throws or returns null; an empty Java string
    // gives an empty answer instead.
    std::string answer = kNoAnswer;
    jclass cls = env->GetObjectClass(activity);
    jmethodID method = cls ? env->GetMethodID(cls, methodName.c_str(), "()Ljava/lang/String;") : nullptr;
    if (ClearException(env) || !method) {
        DebugLog::Write("host: the activity has no method " + methodName);
    } else {
        auto result = static_cast<jstring>(env->CallObjectMethod(activity, method));
        // Checked before `result` is used, because its value means nothing after a throw.
        if (ClearException(env)) {
            DebugLog::Write("host: " + methodName + " threw");
        } else if (result) {
            answer = FromJava(env, result);
            env->DeleteLocalRef(result);
        }
    }
    if (cls) env->DeleteLocalRef(cls);
    env->DeleteLocalRef(activity);
    return answer;
}

// SDL returns 0 once the system has accepted the request, which does not prove that a page opened.
bool AndroidHost::OpenUrl(const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; }

}  // namespace hh

// The JVM finds this function by its name, which spells out the Java package, class and method;
// renaming either side breaks the link.
extern "C" JNIEXPORT void JNICALL Java_org_hitchhaul_HostBridge_sendMessage(JNIEnv* env, jclass,
                                                                           jstring objectName,
                                                                           jstring operation,
                                                                           jstring argument) {
    // Loaded once, so the null check and Post use the same pointer. Messages that come while no
    // host exists are dropped.
    hh::AndroidHost* host = hh::AndroidHost::Active();
    if (!host) return;
    // Post copies the strings and locks its queue: safe from the Java thread.
    host->Post(hh::FromJava(env, objectName), hh::FromJava(env, operation), hh::FromJava(env, argument));
}

#endif  // __ANDROID__
