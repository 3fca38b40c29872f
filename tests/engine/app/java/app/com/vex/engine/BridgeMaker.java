package com.vex.engine;

/**
 * Native methods the test binds to make bridges inside an app class's native call, where FindClass
 * sees the app's classes as it does in JNI_OnLoad on a device.
 */
public final class BridgeMaker {
    private BridgeMaker() {}

    /** A new bridge (its address) for the player class of that dotted name. */
    public static native long make(String playerClass);

    /** JNI_OnLoad's work: installs a bridge, returns the JNI version. */
    public static native int onLoad();
}
