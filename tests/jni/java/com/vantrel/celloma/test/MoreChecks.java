package com.vantrel.celloma.test;

import com.vantrel.util.MoreManager;

/** The catalogue's two native methods: a set-up starts a fetch only with the keys it knows. */
final class MoreChecks {
    private MoreChecks() {}

    private static int marker = 0;

    /** Reports an installed id and waits for it: every call made before it has been taken. */
    private static String settle(GameThread game, MoreManager more) throws Exception {
        String id = "marker." + (++marker);
        int[] rc = {-1};
        SharedChecks.fromJavaThread("more", () -> rc[0] = more.NativeInstallPackage(id));
        Check.equal(0, rc[0], "NativeInstallPackage answers 0");
        return game.awaitProbe("more", v -> v.endsWith(id));
    }

    static void run(GameThread game) throws Exception {
        MoreManager more = new MoreManager();
        Object[][] setups = {
            // os key, picture type, country, own id, reserved, screen, skip-first, what the manager holds after
            {"AOS_PACKAGE", "png", "kr", "com.vantrel.celloma", "", 1, 1, "0|.png|1|com.vantrel.celloma|kr|true"},
            {"ANDROID", "webp", "jp", "com.other", "", 0, 0, "0|.png|1|com.vantrel.celloma|kr|true"},
            {"AOS_PACKAGE", "gif", "jp", "com.other", "", 0, 0, "0|.png|1|com.vantrel.celloma|kr|true"},
            {"AOS_PACKAGE", "webp", "jp", "com.other", null, 0, 0, "0|.png|1|com.vantrel.celloma|kr|true"},
            {"AOS_PACKAGE", "webp", "jp", null, "", 0, 0, "0|.png|1|com.vantrel.celloma|kr|true"},
            {"iOS_APPID", "webp", null, "id.two", "r", 0, 2, "1|.webp|0|id.two||false"},
        };
        for (Object[] s : setups) {
            int[] rc = {-1};
            SharedChecks.fromJavaThread("more", () -> rc[0] = more.NativeMoreSet((String) s[0], (String) s[1],
                (String) s[2], (String) s[3], (String) s[4], (Integer) s[5], (Integer) s[6]));
            Check.equal(0, rc[0], "NativeMoreSet answers 0");
            String held = settle(game, more);
            String expected = (String) s[7];
            Check.that(held != null && held.startsWith(expected + "|"),
                       "set-up " + s[0] + " " + s[1] + " " + s[3] + " " + s[4] + ": " + held);
        }
        SharedChecks.fromJavaThread("more", () -> more.NativeInstallPackage(null));
        String held = settle(game, more);
        Check.that(held != null && held.endsWith("|marker.1,marker.2,marker.3,marker.4,marker.5,marker.6,marker.7"),
                   "installed ids are kept in order, a null one is not: " + held);
    }
}
