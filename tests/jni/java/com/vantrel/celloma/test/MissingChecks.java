package com.vantrel.celloma.test;

import com.vantrel.celloma.Celloma;

/** Without NetworkJNI and GdprManager on the classpath: their calls vanish, the game plays on. */
final class MissingChecks {
    private MissingChecks() {}

    static boolean present(String name) {
        try {
            Class.forName(name);
            return true;
        } catch (ClassNotFoundException e) {
            return false;
        }
    }

    static void run(GameThread game, Celloma host) throws Exception {
        Check.that(!present("com.vantrel.celloma.NetworkJNI") && !present("com.vantrel.util.GdprManager"),
                   "the host's message classes are not on the classpath");
        SharedChecks.fromJavaThread("locale", () -> host.setCountryLang("KR", 1));
        Check.equal("ko", game.awaitProbe("languageCode", "ko"::equals),
                    "setCountryLang takes effect although its texts cannot be sent");
        SharedChecks.mainMenu(game);
        Check.equal("|false|false|false|false", game.probe("consent"),
                    "without the consent class the country is empty and counts as outside the region");
        HeadlessGame.messageFromNativeThread(900, 1, 2);
        Check.that(game.running(), "a message from a native thread to a missing class is dropped");
        SharedChecks.purchase(game, host);
        MoreChecks.run(game);
        SharedChecks.opponentNames(game, host);
        SharedChecks.hammer(game, host);
    }
}
