package com.vex.plugin;

import java.util.Map;
import java.util.TreeMap;

/** A plug-in whose static methods tell what reached them. */
public final class FakePlugin {
    private static String lastCall = "";
    private static Map<?, ?> keptMap;
    private static Thread rememberedThread;

    private FakePlugin() {}

    /** Each argument as its runtime class and value: "Integer:7 String:hi". */
    private static String describeAll(Object... args) {
        StringBuilder text = new StringBuilder();
        for (Object arg : args) {
            if (text.length() > 0) text.append(' ');
            text.append(arg == null ? "null" : arg.getClass().getSimpleName() + ":" + arg);
        }
        return text.toString();
    }

    public static String describe() { return describeAll(); }
    public static String describe(String a) { return describeAll(a); }
    public static String describe(Integer a) { return describeAll(a); }
    public static String describe(Boolean a) { return describeAll(a); }
    public static String describe(String a, Integer b, Boolean c) { return describeAll(a, b, c); }
    public static String describe(Boolean a, String b, Integer c, Boolean d) { return describeAll(a, b, c, d); }

    public static void record(String a, Integer b, Boolean c) { lastCall = describeAll(a, b, c); }
    public static String takeLastCall() {
        String taken = lastCall;
        lastCall = "";
        return taken;
    }

    public static boolean isPositive(Integer value) { return value > 0; }
    public static boolean not(Boolean value) { return !value; }
    public static String nothing() { return null; }
    public static String echo(String text) { return text; }

    /** The text's code points in hex: "4e2d 1f600". */
    public static String codePoints(String text) {
        StringBuilder hex = new StringBuilder();
        text.codePoints().forEach(c -> hex.append(hex.length() > 0 ? " " : "").append(Integer.toHexString(c)));
        return hex.toString();
    }

    public static void fail(String message) { throw new IllegalStateException(message); }
    public static String failString(String message) { throw new IllegalArgumentException(message); }
    public static boolean failBool(Integer code) { throw new UnsupportedOperationException("code " + code); }

    public static void keepMap(Object map) { keptMap = (Map<?, ?>) map; }

    /** The kept map's entries in order, "key=value" a line; an entry that is not two Strings says so. */
    public static String describeKeptMap() {
        StringBuilder text = new StringBuilder();
        for (Map.Entry<?, ?> entry : new TreeMap<>(keptMap).entrySet()) {
            boolean strings = entry.getKey() instanceof String && entry.getValue() instanceof String;
            text.append(entry.getKey()).append(strings ? "=" : "=(not Strings)").append(entry.getValue()).append('\n');
        }
        return text.append(keptMap.getClass().getName()).toString();
    }

    public static void rememberThread() { rememberedThread = Thread.currentThread(); }
    public static boolean rememberedThreadAlive() { return rememberedThread.isAlive(); }
}
