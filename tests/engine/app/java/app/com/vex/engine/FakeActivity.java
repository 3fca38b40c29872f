package com.vex.engine;

import android.app.Activity;

/** Records the instance calls the game makes on the running activity. */
public final class FakeActivity extends Activity {
    private static final StringBuilder calls = new StringBuilder();

    public void showBanner(String where, Integer height) {
        calls.append("showBanner(").append(where).append(',').append(height).append(");");
    }

    public void hideBanner() {
        calls.append("hideBanner();");
    }

    public static String takeCalls() {
        String taken = calls.toString();
        calls.setLength(0);
        return taken;
    }
}
