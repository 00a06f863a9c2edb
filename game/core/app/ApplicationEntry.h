#pragma once
// The library's entry point: the Java side (or the desktop host) calls it once, with the JNI
// environment or null, before anything else. It makes the application object, which the
// engine then drives. A second call finds the object made and does nothing more.
extern "C" __attribute__((visibility("default"))) void applicationInit(void* jniEnvironment);
