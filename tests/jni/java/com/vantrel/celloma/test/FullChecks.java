package com.vantrel.celloma.test;

import com.vantrel.celloma.Celloma;
import com.vantrel.celloma.NetworkJNI;
import com.vantrel.celloma.NetworkJNI.Message;
import com.vantrel.util.GdprManager;
import java.util.List;

/** With every host class on the classpath: the library's messages reach Java. */
final class FullChecks {
    private static final String[] KOREAN_MATCH_TEXTS = {
        "방생성실패.",
        "사용자 취소",
        "연결이 끊겼습니다.",
        "상대방이 방을 나갔습니다.",
        "에러가 발생했습니다.메뉴로 이동합니다.",
        "상대방을 기다리는 중입니다.",
        "친구가 멀티플레이에 초대하였습니다. 수락하시겠습니까?",
    };
    private static final int FIRST_MATCH_TEXT = 40, LOGO_SHOWN = 118, MENU_BUILT = 123;

    private FullChecks() {}

    static void run(GameThread game, Celloma host) throws Exception {
        SharedChecks.fromJavaThread("locale", () -> host.setCountryLang("KR", 1));
        int last = FIRST_MATCH_TEXT + KOREAN_MATCH_TEXTS.length - 1;
        Check.that(NetworkJNI.await(m -> m.text != null && m.code == last, GameThread.TIMEOUT_MS) != null,
                   "setCountryLang brings the match texts back through doStrMessage");
        List<Message> texts = NetworkJNI.all().stream()
                                  .filter(m -> m.text != null && m.code >= FIRST_MATCH_TEXT && m.code <= last)
                                  .toList();
        Check.equal(KOREAN_MATCH_TEXTS.length, texts.size(), "seven match texts");
        for (int i = 0; i < texts.size() && i < KOREAN_MATCH_TEXTS.length; ++i) {
            Check.equal(FIRST_MATCH_TEXT + i, texts.get(i).code, "match text " + i + " code, in order");
            Check.equal(KOREAN_MATCH_TEXTS[i], texts.get(i).text, "match text " + i + " in Korean");
            Check.equal("game", texts.get(i).thread, "match text " + i + " sent from the game's main thread");
        }
        Check.equal("kr", game.probe("nationCode"), "the country is kept in lower case");

        SharedChecks.mainMenu(game);
        Check.equal(1, GdprManager.countryReads(), "the consent manager asked Java for the country once");
        Check.equal("US|false|false|false|false", game.probe("consent"),
                    "country US from Java: stored, outside the region, never asked again");
        for (int code : new int[] {LOGO_SHOWN, MENU_BUILT})
            Check.that(NetworkJNI.await(m -> m.text == null && m.code == code && m.a == 0 && m.b == 0,
                                        GameThread.TIMEOUT_MS) != null,
                       "doJniMessage(" + code + ", 0, 0) arrives");

        HeadlessGame.messageFromNativeThread(900, 1, 2);
        Message fromNative = NetworkJNI.await(m -> m.code == 900, GameThread.TIMEOUT_MS);
        Check.that(fromNative != null && fromNative.a == 1 && fromNative.b == 2 && !"game".equals(fromNative.thread),
                   "a thread the VM had not seen is attached for its call " + fromNative);

        SharedChecks.startValues(game, host);
        SharedChecks.purchase(game, host);
        MoreChecks.run(game);
        SharedChecks.opponentNames(game, host);
        SharedChecks.hammer(game, host);
    }
}
