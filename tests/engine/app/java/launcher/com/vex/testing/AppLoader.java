package com.vex.testing;

import java.io.File;
import java.net.URL;
import java.net.URLClassLoader;

/**
 * The only class on the test JVM's class path. It loads the app's classes from a folder of their
 * own, as an Android app's loader does: FindClass from a native thread cannot see them.
 */
public final class AppLoader {
    private static ClassLoader app;

    private AppLoader() {}

    public static void open(String folder) throws Exception {
        app = new URLClassLoader(new URL[] {new File(folder).toURI().toURL()}, AppLoader.class.getClassLoader());
    }

    public static Class<?> load(String name) throws ClassNotFoundException {
        return Class.forName(name, true, app);
    }

    /** The calling thread's context class loader: the app's, or the system's. */
    public static void useAppAsContextLoader(boolean yes) {
        Thread.currentThread().setContextClassLoader(yes ? app : ClassLoader.getSystemClassLoader());
    }
}
