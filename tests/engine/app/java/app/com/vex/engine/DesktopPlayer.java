package com.vex.engine;

/** A player class built without the Android classes: its activity field is a plain Object. */
public final class DesktopPlayer {
    public static Object currentActivity;

    private DesktopPlayer() {}

    public static void setActivity(Boolean present) {
        currentActivity = present ? new FakeActivity() : null;
    }
}
