#pragma once
// Starts the Java VM of a desktop program (the host, the bridge's tests) with the game's
// Java classes, as the application's process has one on a phone. The classes load
// libgame with System.loadLibrary; the VM is also handed to libgame directly.
//
// Only programs that create the VM link this (and libjvm); libgame itself never does.
#include <string>
#include <vector>

#include <jni.h>

class JavaVMLauncher {
public:
    // classPath: the folder of the compiled classes (build/<preset>/java/classes);
    // libraryPath: the folder that holds libgame.so (the VM's java.library.path);
    // extraOptions: further VM options, such as "-Dskerrin.ads.playMillis=500".
    // Call on the thread that will run the game. A VM starts once per process: later
    // calls return whether the one running is usable, and their options are ignored.
    // False, with one log line, when the VM cannot start or the classes cannot load.
    static bool start(const std::string& classPath, const std::string& libraryPath,
                      const std::vector<std::string>& extraOptions = {});
    static JavaVM* getJavaVM(); // null until start succeeds
};
