package android.app;

/** Stands in for the platform's activity class, so the player class can declare the device's field type. */
public class Activity {}
