#pragma once
// The common calls into static Java methods. Each member takes the Java method's name and
// its class's name ("com.brastovelin.utils.NativeUtils"), then the method's arguments, and
// uses the fixed JNI signature its parameter and result types give:
//
//   const char* -> Ljava/lang/String;   int -> I   int64_t -> J   bool -> Z   float -> F
//
// Strings travel as NUL-terminated UTF-8 both ways. A null argument is passed as "".
// A string result is a new buffer from malloc, owned by the caller, who frees it with
// free() once the text is copied; a null, or a Java string that cannot be UTF-8 (an
// unpaired surrogate, an embedded NUL), gives a null pointer.
//
// Without a Java VM, when the class or the method cannot be found, or when the Java method
// throws, the result is neutral: nothing, false, 0, 0.0f or a null pointer, with one log
// line. Every local reference a call makes is released when it returns. No state.
#include <cstdint>

#include <jni.h>

class JavaCallHelpers {
public:
    // ()V, (Ljava/lang/String;)V, (Ljava/lang/String;I)V, (Ljava/lang/String;J)V
    static void jniCommonVoidCall(const char* method, const char* className);
    static void jniCommonVoidCall(const char* method, const char* className, const char* text);
    static void jniCommonVoidCall(const char* method, const char* className, const char* text, int value);
    static void jniCommonVoidCall(const char* method, const char* className, const char* text, int64_t value);
    // (ILjava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V
    static void jniCommonVoidCall(const char* method, const char* className, int value, const char* text1,
                                  const char* text2, const char* text3, int value2);
    // (ILjava/lang/String;ILjava/lang/String;Ljava/lang/String;)V
    static void jniCommonVoidCall(const char* method, const char* className, int value, const char* text1,
                                  int value2, const char* text2, const char* text3);
    // (I)V, (F)V, (Ljava/lang/String;Z)V, (Ljava/lang/String;II)V
    static void jniCommonVoidCall(const char* method, const char* className, int value);
    static void jniCommonVoidCall(const char* method, const char* className, float value);
    static void jniCommonVoidCall(const char* method, const char* className, const char* text, bool flag);
    static void jniCommonVoidCall(const char* method, const char* className, const char* text, int value1,
                                  int value2);

    // ()Z, (Ljava/lang/String;)Z, (I)Z; any non-zero Java answer is true.
    static bool jniCommonBoolCall(const char* method, const char* className);
    static bool jniCommonBoolCall(const char* method, const char* className, const char* text);
    static bool jniCommonBoolCall(const char* method, const char* className, int value);

    // ()I, (Ljava/lang/String;)I, (Ljava/lang/String;Z)I
    static int jniCommonIntCall(const char* method, const char* className);
    static int jniCommonIntCall(const char* method, const char* className, const char* text);
    static int jniCommonIntCall(const char* method, const char* className, const char* text, bool flag);

    // ()F
    static float jniCommonFloatCall(const char* method, const char* className);

    // ()Ljava/lang/String;, (Ljava/lang/String;)Ljava/lang/String; the result is the
    // caller's to free().
    static char* jniCommonStringCall(const char* method, const char* className);
    static char* jniCommonStringCall(const char* method, const char* className, const char* text);

    // Copies a Java string into a new malloc'd UTF-8 buffer that the caller frees; null
    // for a null string, a null environment or a string that cannot be UTF-8.
    static char* getBufferFromJString(jstring text, JNIEnv* env);
};
