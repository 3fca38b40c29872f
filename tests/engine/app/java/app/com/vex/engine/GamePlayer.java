package com.vex.engine;

import android.app.Activity;

/** The engine's player class as a device has it, plus what the tests drive it with. */
public final class GamePlayer {
    public static Activity currentActivity;

    private GamePlayer() {}

    public static native void SendMessage(String objectName, String method, String argument);

    public static void setActivity(Boolean present) {
        currentActivity = present ? new FakeActivity() : null;
    }

    /** A plug-in answering the game. */
    public static void answer(String objectName, String method, String argument) {
        SendMessage(objectName, method, argument);
    }

    public static void answerWithoutArgument(String objectName, String method) {
        SendMessage(objectName, method, null);
    }
}
