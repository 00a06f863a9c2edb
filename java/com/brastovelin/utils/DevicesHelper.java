package com.brastovelin.utils;

/** Device identity. A desktop has no advertising id of its own: it comes from a setting. */
public final class DevicesHelper {
    /** The all-zero id is what a phone answers when the user has opted out of ad tracking. */
    static final String OPTED_OUT_ID = "00000000-0000-0000-0000-000000000000";

    private DevicesHelper() {}

    public static String getAdvertisingId() {
        return DesktopSettings.string("skerrin.advertisingId", OPTED_OUT_ID);
    }
}
