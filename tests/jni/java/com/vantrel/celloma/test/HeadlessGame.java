package com.vantrel.celloma.test;

/** The test build's native way into the game; every call but messageFromNativeThread on one thread. */
final class HeadlessGame {
    private HeadlessGame() {}

    static native boolean start(String assets, String data, String out, int seed);

    /** Runs driver commands ("frames 1", "tap 360 640"); 0 when they all ran. */
    static native int script(String text);

    /** A value of the game's state by name ("scene", "gold", "enemyName" …); null for an unknown name. */
    static native String probe(String name);

    static native void messageFromNativeThread(int code, int a, int b);

    static native void stop();
}
