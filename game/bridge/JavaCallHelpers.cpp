/*
 * Calls static Java methods by name and converts arguments and results between their C++ and JNI
 * forms. A public overload supplies the literal signature and passes its arguments to a template
 * for the result type; the float call does the same steps itself. The template builds a ScopedCall
 * on the stack, which gets the environment, opens a local frame, looks the method up and fills the
 * argument slots. Then it checks ready(), makes the call and checks threw() before it uses a
 * result. Text goes out through utf8ToUtf16 and comes back through getBufferFromJString. Nothing
 * is cached, so each call repeats the lookup.
 */
#include "bridge/JavaCallHelpers.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bridge/JavaVMHost.h"
#include "engine/base/Log.h"

namespace {

// Sizes both the argument array and the local frame. The two five-argument void overloads fill it
// exactly, so a longer signature needs a larger value here.
constexpr int kMaxArguments = 5;
constexpr jchar kReplacement = 0xFFFD;

// Code points from 0x10000 up need a surrogate pair: U+1F600 less 0x10000 is 0xF600, whose upper
// bits give 0xD83D and whose low ten bits give 0xDE00.
void appendCodePoint(std::vector<jchar>& out, uint32_t codePoint) {
    if (codePoint >= 0x10000) {
        codePoint -= 0x10000;
        out.push_back(static_cast<jchar>(0xD800 + (codePoint >> 10)));
        out.push_back(static_cast<jchar>(0xDC00 + (codePoint & 0x3FF)));
    } else {
        out.push_back(static_cast<jchar>(codePoint));
    }
}

// The length of the UTF-8 sequence that starts with `lead` and the range its second byte
// must lie in (the ranges exclude overlong forms, surrogates and code points past
// U+10FFFF); 0 for a byte that starts nothing.
int sequenceLength(unsigned char lead, unsigned char& secondMin, unsigned char& secondMax) {
    secondMin = 0x80;
    secondMax = 0xBF;
    // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII characters.
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) {
        // With a second byte below 0xA0 the value would stay under U+0800, which fits in two
        // bytes. The 0xED limit below keeps out U+D800 to U+DFFF.
        if (lead == 0xE0) secondMin = 0xA0;
        if (lead == 0xED) secondMax = 0x9F;
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        if (lead == 0xF0) secondMin = 0x90;
        if (lead == 0xF4) secondMax = 0x8F;
        return 4;
    }
    return 0;
}

// Standard UTF-8 to UTF-16. The VM's own UTF conversion expects its modified UTF-8 and
// mangles characters outside the basic plane. What is not UTF-8 becomes one U+FFFD per
// maximal ill-formed part, as text decoders commonly do.
std::vector<jchar> utf8ToUtf16(const char* text) {
    std::vector<jchar> out;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    size_t i = 0;
    while (bytes[i]) {
        const unsigned char lead = bytes[i];
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        unsigned char secondMin = 0;
        unsigned char secondMax = 0;
        const int length = sequenceLength(lead, secondMin, secondMax);
        if (length == 0) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for lengths 2, 3
        // and 4. For E2 82 AC the value goes 0x2, 0x82, 0x20AC.
        uint32_t codePoint = lead & (0xFF >> (length + 1));
        int taken = 1;
        while (taken < length) {
            const unsigned char next = bytes[i + taken];
            const unsigned char low = taken == 1 ? secondMin : 0x80;
            const unsigned char high = taken == 1 ? secondMax : 0xBF;
            // The terminating NUL is below every lower bound, so a sequence cut off by the end of
            // the text stops here and nothing past the NUL is read.
            if (next < low || next > high) break;
            codePoint = (codePoint << 6) | (next & 0x3F);
            ++taken;
        }
        if (taken == length)
            appendCodePoint(out, codePoint);
        else
            out.push_back(kReplacement);
        // Skips only the bytes accepted, at least the lead, so the loop always advances. E2 82 41
        // gives one U+FFFD for the first two bytes, and 41 is then read afresh as "A".
        i += taken;
    }
    return out;
}

// UTF-16 to UTF-8; false for what a C string cannot hold faithfully.
bool utf16ToUtf8(const jchar* chars, size_t length, std::string& out) {
    out.clear();
    // Only a lower bound: each UTF-16 unit yields at least one byte, and the string grows for text
    // beyond ASCII.
    out.reserve(length);
    for (size_t i = 0; i < length; ++i) {
        uint32_t codePoint = chars[i];
        // An embedded NUL would end the C string early, so the whole conversion is refused. On any
        // false return, out may hold the part converted so far and must not be used.
        if (codePoint == 0) return false;
        if (codePoint >= 0xD800 && codePoint <= 0xDBFF) {
            // The length test comes first, so a high surrogate in last place is refused without
            // reading past the array.
            if (i + 1 >= length || chars[i + 1] < 0xDC00 || chars[i + 1] > 0xDFFF) return false;
            // Reverses appendCodePoint: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The
            // extra step of i then passes over the low half.
            codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (chars[i + 1] - 0xDC00);
            ++i;
        } else if (codePoint >= 0xDC00 && codePoint <= 0xDFFF) {
            return false;
        }
        if (codePoint < 0x80) {
            out += static_cast<char>(codePoint);
        } else if (codePoint < 0x800) {
            out += static_cast<char>(0xC0 | (codePoint >> 6));
            out += static_cast<char>(0x80 | (codePoint & 0x3F));
        } else if (codePoint < 0x10000) {
            out += static_cast<char>(0xE0 | (codePoint >> 12));
            out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (codePoint & 0x3F));
        } else {
            // U+1F600 comes out as F0 9F 98 80.
            out += static_cast<char>(0xF0 | (codePoint >> 18));
            out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (codePoint & 0x3F));
        }
    }
    return true;
}

// One call into a static Java method: the environment, a local frame that takes every
// reference the call makes (argument strings, the class, the result) with it, the
// lookup and the converted arguments.
class ScopedCall {
public:
    // Keeps the name pointers without copying them, so they must outlive the object. A failure at
    // any step leaves _target empty, which makes ready() false; the callers need no other test.
    ScopedCall(const char* method, const char* className, const char* signature)
        : _method(method ? method : ""), _className(className ? className : "") {
        _env = JavaVMHost::getEnv();
        if (!_env) {
            engine::logDebug("Java bridge: no Java VM for %s.%s", _className, _method);
            return;
        }
        // Room for five strings, the class and the result, with two to spare. A failed push leaves
        // an exception pending, which is cleared before the environment is dropped.
        if (_env->PushLocalFrame(kMaxArguments + 4) != 0) {
            JavaVMHost::clearException(_env, _className, _method);
            _env = nullptr;
            return;
        }
        _framePushed = true;
        // The lookup comes after the push so that the class reference belongs to this frame and
        // goes with it.
        _target = JavaVMHost::findStaticMethod(_env, _className, _method, signature);
    }
    // Pops only a frame that was really pushed; popping otherwise would release references of the
    // caller's frame. The null argument means that no reference is carried out, so results must be
    // copied before this runs.
    ~ScopedCall() {
        if (_framePushed) _env->PopLocalFrame(nullptr);
    }
    // A copy would pop the same frame a second time.
    ScopedCall(const ScopedCall&) = delete;
    ScopedCall& operator=(const ScopedCall&) = delete;

    // The overloads pick the jvalue member by C++ type alone. Nothing compares it with the
    // signature, so the two must agree at the place where the call is written.
    void add(int value) { next().i = value; }
    void add(int64_t value) { next().j = value; }
    void add(bool value) { next().z = value ? JNI_TRUE : JNI_FALSE; }
    void add(float value) { next().f = value; }
    void add(const char* text) {
        jvalue& slot = next();
        slot.l = nullptr;
        // Without a target there may be no environment to create a string with, and the call will
        // not be made anyway.
        if (!_target) return;
        std::vector<jchar> chars = utf8ToUtf16(text ? text : "");
        jstring string = _env->NewString(chars.data(), static_cast<jsize>(chars.size()));
        if (!string) {
            JavaVMHost::clearException(_env, _className, _method);
            // The flag stays false for the rest of the object's life, so one failed string cancels
            // the call even if later arguments convert well.
            _argumentsOk = false;
        }
        slot.l = string;
    }

    // Must be tested before every call, since a null class or method ID may not be passed to JNI.
    bool ready() const { return _target && _argumentsOk; }
    JNIEnv* env() const { return _env; }
    jclass classId() const { return _target.classId; }
    jmethodID methodId() const { return _target.methodId; }
    const jvalue* values() const { return _values; }
    // After the call: true when the Java method threw (the exception is cleared and logged).
    bool threw() const { return JavaVMHost::clearException(_env, _className, _method); }
    const char* method() const { return _method; }
    const char* className() const { return _className; }

private:
    jvalue& next() {
        // The overloads never pass more than kMaxArguments; a further one would be a bug here.
        if (_count >= kMaxArguments) {
            // The caller still gets a slot it can write to, while the lowered flag keeps the
            // incomplete argument list from reaching Java.
            _argumentsOk = false;
            return _overflow;
        }
        return _values[_count++];
    }

    const char* _method;
    const char* _className;
    JNIEnv* _env = nullptr;
    bool _framePushed = false;
    JavaStaticMethod _target;
    jvalue _values[kMaxArguments] = {};
    jvalue _overflow = {};
    int _count = 0;
    bool _argumentsOk = true;
};

// The comma fold runs from left to right, so the arguments land in the slots in the order of the
// signature.
template <typename... Args>
void callVoid(const char* method, const char* className, const char* signature, Args... args) {
    ScopedCall call(method, className, signature);
    (call.add(args), ...);
    if (!call.ready()) return;
    call.env()->CallStaticVoidMethodA(call.classId(), call.methodId(), call.values());
    // There is no result to guard, but a pending exception must still be cleared: most JNI
    // functions may not be called while one is pending.
    call.threw();
}

template <typename... Args>
bool callBool(const char* method, const char* className, const char* signature, Args... args) {
    ScopedCall call(method, className, signature);
    (call.add(args), ...);
    if (!call.ready()) return false;
    const jboolean result =
        call.env()->CallStaticBooleanMethodA(call.classId(), call.methodId(), call.values());
    // After a throw the returned value means nothing, so it is dropped for the neutral one.
    if (call.threw()) return false;
    return result != 0;
}

template <typename... Args>
int callInt(const char* method, const char* className, const char* signature, Args... args) {
    ScopedCall call(method, className, signature);
    (call.add(args), ...);
    if (!call.ready()) return 0;
    const jint result = call.env()->CallStaticIntMethodA(call.classId(), call.methodId(), call.values());
    if (call.threw()) return 0;
    return static_cast<int>(result);
}

// The result is a local reference of this call's frame. It is therefore copied into a malloc
// buffer while the ScopedCall is alive, and only the buffer leaves.
template <typename... Args>
char* callString(const char* method, const char* className, const char* signature, Args... args) {
    ScopedCall call(method, className, signature);
    (call.add(args), ...);
    if (!call.ready()) return nullptr;
    auto result = static_cast<jstring>(
        call.env()->CallStaticObjectMethodA(call.classId(), call.methodId(), call.values()));
    // threw() stands first so that an exception is cleared even when the reference is null.
    if (call.threw() || !result) return nullptr;
    char* copy = JavaCallHelpers::getBufferFromJString(result, call.env());
    if (!copy)
        engine::log("Java bridge: %s.%s gave a string that is not UTF-8", call.className(), call.method());
    return copy;
}

} // namespace

void JavaCallHelpers::jniCommonVoidCall(const char* method, const char* className) {
    callVoid(method, className, "()V");
}

void JavaCallHelpers::jniCommonVoidCall(const char* method, const char* className, const char* text) {
    callVoid(method, className, "(Ljava/lang/String;)V", text);
}

void JavaCallHelpers::jniCommonVoidCall(const char* method, const char* className, const char* text,
                                        int value) {
    callVoid(method, className, "(Ljava/lang/String;I)V", text, value);
}

// Fills a 64-bit slot to match J; the int overload would fill only the 32-bit member.
void JavaCallHelpers::jniCommonVoidCall(const char* method, const char* className, const char* text,
                                        int64_t value) {
    callVoid(method, className, "(Ljava/lang/String;J)V", text, value);
}

void JavaCallHelpers::jniCommonVoidCall(const char* method, const char* className, int value,
                                        const char* text1, const char* text2, const char* text3, int value2) {
    callVoid(method, className, "(ILjava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V", value, text1,
             text2, text3, value2);
}

// Differs from the overload above only in where the second int stands, so the order of the
// caller's arguments decides which signature is used.
void JavaCallHelpers::jniCommonVoidCall(const char* method, const char* className, int value,
                                        const char* text1, int value2, const char* text2, const char* text3) {
    callVoid(method, className, "(ILjava/lang/String;ILjava/lang/String;Ljava/lang/String;)V", value, text1,
             value2, text2, text3);
}

void JavaCallHelpers::jniCommonVoidCall(const char* method, const char* className, int value) {
    callVoid(method, className, "(I)V", value);
}

void JavaCallHelpers::jniCommonVoidCall(const char* method, const char* className, float value) {
    callVoid(method, className, "(F)V", value);
}

void JavaCallHelpers::jniCommonVoidCall(const char* method, const char* className, const char* text,
                                        bool flag) {
    callVoid(method, className, "(Ljava/lang/String;Z)V", text, flag);
}

void JavaCallHelpers::jniCommonVoidCall(const char* method, const char* className, const char* text,
                                        int value1, int value2) {
    callVoid(method, className, "(Ljava/lang/String;II)V", text, value1, value2);
}

// A false answer may also mean that the call failed; the caller cannot tell the two apart.
bool JavaCallHelpers::jniCommonBoolCall(const char* method, const char* className) {
    return callBool(method, className, "()Z");
}

bool JavaCallHelpers::jniCommonBoolCall(const char* method, const char* className, const char* text) {
    return callBool(method, className, "(Ljava/lang/String;)Z", text);
}

bool JavaCallHelpers::jniCommonBoolCall(const char* method, const char* className, int value) {
    return callBool(method, className, "(I)Z", value);
}

int JavaCallHelpers::jniCommonIntCall(const char* method, const char* className) {
    return callInt(method, className, "()I");
}

int JavaCallHelpers::jniCommonIntCall(const char* method, const char* className, const char* text) {
    return callInt(method, className, "(Ljava/lang/String;)I", text);
}

int JavaCallHelpers::jniCommonIntCall(const char* method, const char* className, const char* text,
                                      bool flag) {
    return callInt(method, className, "(Ljava/lang/String;Z)I", text, flag);
}

float JavaCallHelpers::jniCommonFloatCall(const char* method, const char* className) {
    ScopedCall call(method, className, "()F");
    if (!call.ready()) return 0.0f;
    const jfloat result = call.env()->CallStaticFloatMethodA(call.classId(), call.methodId(), call.values());
    if (call.threw()) return 0.0f;
    return static_cast<float>(result);
}

char* JavaCallHelpers::jniCommonStringCall(const char* method, const char* className) {
    return callString(method, className, "()Ljava/lang/String;");
}

char* JavaCallHelpers::jniCommonStringCall(const char* method, const char* className, const char* text) {
    return callString(method, className, "(Ljava/lang/String;)Ljava/lang/String;", text);
}

// Goes by way of UTF-16 units, because JNI's own UTF functions give modified UTF-8. An empty Java
// string gives a one-byte buffer holding just the terminator, not null.
char* JavaCallHelpers::getBufferFromJString(jstring text, JNIEnv* env) {
    if (!text || !env) return nullptr;
    const jsize length = env->GetStringLength(text);
    std::vector<jchar> chars(static_cast<size_t>(length));
    if (length > 0) env->GetStringRegion(text, 0, length, chars.data());
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return nullptr;
    }
    std::string utf8;
    if (!utf16ToUtf8(chars.data(), chars.size(), utf8)) return nullptr;
    // The extra byte is for the terminator that c_str() supplies. It must be malloc, because
    // callers release the buffer with free().
    auto* buffer = static_cast<char*>(std::malloc(utf8.size() + 1));
    if (!buffer) return nullptr;
    std::memcpy(buffer, utf8.c_str(), utf8.size() + 1);
    return buffer;
}
