package com.vantrel.celloma.test;

import com.vantrel.util.GdprManager;

/** A device country in the consent region, answered by Java: the consent scene, its page, agreeing. */
final class ConsentChecks {
    private static final String LEARN_MORE = "tap 583 589", AGREE = "tap 360 435";

    private ConsentChecks() {}

    /** Before the game starts: the country the consent manager will read. */
    static void prepare() {
        GdprManager.country = "DE";
        GdprManager.openFails = true;
    }

    static void run(GameThread game) throws Exception {
        Check.equal("GDPRScene", game.awaitProbe("scene", "GDPRScene"::equals),
                    "country DE from Java: the consent scene comes first");
        Check.equal("DE|false|true|true|true", game.probe("consent"), "the country is stored and consent is due");
        game.call(() -> HeadlessGame.script(LEARN_MORE));
        game.frames(2);
        var opened = GdprManager.opened();
        Check.that(opened.size() == 1 && opened.get(0).startsWith("http://")
                       && opened.get(0).endsWith("/GdprServer/aosdesc.html"),
                   "the information page goes to gdpr_openUrl " + opened);
        Check.that(game.running() && game.failure() == null,
                   "the exception gdpr_openUrl threw was cleared, the game plays on");
        game.call(() -> HeadlessGame.script(AGREE));
        Check.equal("MainScene", game.awaitProbe("scene", "MainScene"::equals), "agreeing leads to the main menu");
        Check.equal("DE|true|false", game.probe("consent").substring(0, "DE|true|false".length()),
                    "the agreement is stored and not asked again");
    }
}
