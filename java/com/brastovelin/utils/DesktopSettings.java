package com.brastovelin.utils;

/**
 * The desktop device's settings: Java system properties, set on the command line of the
 * VM or by the program that starts it. Each value is read when it is used, so a host or a
 * test may change it at any time.
 */
final class DesktopSettings {
    private DesktopSettings() {}

    static String string(String key, String fallback) {
        String value = System.getProperty(key);
        return value != null ? value : fallback;
    }

    static boolean bool(String key, boolean fallback) {
        String value = System.getProperty(key);
        return value != null ? Boolean.parseBoolean(value.trim()) : fallback;
    }

    static long millis(String key, long fallback) {
        String value = System.getProperty(key);
        if (value == null) return fallback;
        try {
            return Math.max(0L, Long.parseLong(value.trim()));
        } catch (NumberFormatException e) {
            log("setting " + key + " is not a number: " + value);
            return fallback;
        }
    }

    static void log(String line) {
        if (bool("skerrin.log", true)) System.err.println("[java] " + line);
    }

    /** Player texts (notifications) reach the log only when this is set: never in a release. */
    static boolean logsPrivateData() {
        return bool("skerrin.logPrivateData", false);
    }

    /** Query strings and fragments carry identities and tokens: the log shows where, not what. */
    static String loggableUrl(String url) {
        if (url == null) return "";
        int cut = url.length();
        for (char c : new char[] {'?', '#'}) {
            int at = url.indexOf(c);
            if (at >= 0 && at < cut) cut = at;
        }
        return cut < url.length() ? url.substring(0, cut) + "?..." : url;
    }

    static void sleep(long millis) {
        if (millis <= 0) return;
        try {
            Thread.sleep(millis);
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
    }
}
