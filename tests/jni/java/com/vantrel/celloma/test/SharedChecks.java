package com.vantrel.celloma.test;

import com.vantrel.celloma.Celloma;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.concurrent.CyclicBarrier;
import java.util.function.Consumer;

/** Round trips through the native methods that need nothing from the host's own classes. */
final class SharedChecks {
    private static final int HAMMER_THREADS = 4, HAMMER_ROUNDS = 60;
    private static final String PLAYER2 = "player2";

    private SharedChecks() {}

    /** Runs the call on a Java thread of its own, as a host's UI or network thread would. */
    static void fromJavaThread(String name, Runnable call) throws InterruptedException {
        Thread t = new Thread(call, name);
        t.start();
        t.join(GameThread.TIMEOUT_MS);
    }

    static byte[] bytes(String s) {
        return s.getBytes(StandardCharsets.UTF_8);
    }

    static byte[] repeated(char c, int n) {
        byte[] b = new byte[n];
        Arrays.fill(b, (byte) c);
        return b;
    }

    static int gold(GameThread game) throws Exception {
        return Integer.parseInt(game.probe("gold"));
    }

    static void mainMenu(GameThread game) throws Exception {
        Check.equal("MainScene", game.awaitProbe("scene", "MainScene"::equals), "the logo hands over to the main menu");
    }

    /** "y" with a product credits its gold on the main menu; a "y" without its product byte is ignored. */
    static void purchase(GameThread game, Celloma host) throws Exception {
        int before = gold(game);
        fromJavaThread("store", () -> {
            host.setGooPlayMessage(new byte[] {'y'});
            host.setGooPlayMessage(new byte[] {'y', 1});
        });
        String after = game.awaitProbe("gold", v -> Integer.parseInt(v) != before);
        Check.equal(String.valueOf(before + 3300), after, "a purchase of product 1 credits 3300 gold");
        game.frames(30);
        Check.equal(before + 3300, gold(game), "the short purchase message credited nothing");

        int beforeReward = gold(game);
        fromJavaThread("reward", () -> host.setReward(new byte[] {'x'}, 250));
        Check.equal(String.valueOf(beforeReward + 250),
                    game.awaitProbe("gold", v -> Integer.parseInt(v) != beforeReward), "a reward of 250 gold is credited");
    }

    /** The opponent's name: the bytes as sent, or "player2" for more than 255 of them. */
    static void opponentNames(GameThread game, Celloma host) throws Exception {
        Object[][] cases = {
            {repeated('a', 300), PLAYER2, "300 bytes"},
            {bytes("Mina"), "Mina", "a short name"},
            {repeated('b', 256), PLAYER2, "256 bytes"},
            {repeated('c', 255), new String(repeated('c', 255), StandardCharsets.UTF_8), "255 bytes"},
            {bytes("민아"), "민아", "a Korean name in UTF-8"},
            {bytes("Jo\0hidden"), "Jo", "a name cut at its zero byte"},
        };
        for (Object[] c : cases) {
            byte[] name = (byte[]) c[0];
            String expected = (String) c[1];
            fromJavaThread("room", () -> host.setGooPlayOppName(name));
            Check.equal(expected, game.awaitProbe("enemyName", expected::equals), "opponent name, " + c[2]);
        }
        fromJavaThread("room", () -> host.setGooPlayOppInfo(bytes("kr"), 5, 2, 7, 8, 9));
        Check.equal("kr|5|2|7|8|9", game.awaitProbe("opponent", "kr|5|2|7|8|9"::equals),
                    "the opponent's nation, record and stages");
        fromJavaThread("room", () -> host.setGooPlayOppInfo(null, 0, 0, 1, 2, 3));
        Check.equal("none|0|0|1|2|3", game.awaitProbe("opponent", "none|0|0|1|2|3"::equals),
                    "a null nation arrives as \"none\"");
    }

    /** Start-up values: version, player id and prices. */
    static void startValues(GameThread game, Celloma host) throws Exception {
        fromJavaThread("startup", () -> {
            host.setAppVersion("10000", "1.0.0");
            host.setUuid("player-42");
            host.setChargePrice("gold_500|$0.99||gold_1000|$1.99");
        });
        Check.equal("10000|1.0.0", game.awaitProbe("version", "10000|1.0.0"::equals), "the app version");
        Check.equal("player-42", game.awaitProbe("uuid", "player-42"::equals), "the player id");
        // Texts go in as modified UTF-8 and come back to Java unchanged.
        for (String id : new String[] {"민아 ü", "face \uD83D\uDE00 end", "a\u0000b", "\uD83D lone"}) {
            fromJavaThread("startup", () -> host.setUuid(id));
            Check.equal(id, game.awaitProbe("uuid", id::equals), "a player id round trip: " + id.length() + " chars");
        }
        Check.equal("BUY|BUY|$1.99|$0.99", game.awaitProbe("prices", "BUY|BUY|$1.99|$0.99"::equals),
                    "the price list sets products 2 and 3 only");
    }

    /** Every native method from several threads at once while the game runs: no crash, nothing lost. */
    static void hammer(GameThread game, Celloma host) throws Exception {
        int before = gold(game);
        List<Consumer<Integer>> calls = List.of(
            i -> host.setUuid("u" + i),
            i -> host.setUuid(null),
            i -> host.setAppVersion(null, "v" + i),
            i -> host.setChargePrice("gold_7000|$" + i + "|gold_3300"),
            i -> host.setChargePrice(null),
            i -> host.setGooPlayMessage(null),
            i -> host.setGooPlayMessage(new byte[0]),
            i -> host.setGooPlayMessage(new byte[] {'w'}),
            i -> host.setGooPlayMessage(new byte[] {'g', (byte) (i & 1)}),
            i -> host.setGooPlayMessage(new byte[] {'q', 1, 2, 3}),
            i -> host.setGooPlayMessage(new byte[] {'t'}),
            i -> host.setGooPlayMessage(new byte[] {'d'}),
            i -> host.setGooPlayOppName(null),
            i -> host.setGooPlayOppName(repeated('n', i % 400)),
            i -> host.setGooPlayOppInfo(bytes("de"), i, i, 1, 2, 3),
            i -> host.setReward(new byte[] {'x'}, 0),
            i -> host.setReward(null, 0),
            i -> host.setLoadSnapshot("{"),
            i -> host.setLoadSnapshot(null),
            i -> host.setLoadSnapshot("[1,2]"));
        CyclicBarrier together = new CyclicBarrier(HAMMER_THREADS);
        List<Thread> threads = new ArrayList<>();
        List<Throwable> thrown = new ArrayList<>();
        for (int t = 0; t < HAMMER_THREADS; ++t) {
            int seed = t;
            Thread th = new Thread(() -> {
                try {
                    together.await();
                    for (int i = 0; i < HAMMER_ROUNDS * calls.size(); ++i)
                        calls.get((i + seed * 7) % calls.size()).accept(i);
                } catch (Throwable e) {
                    synchronized (thrown) {
                        thrown.add(e);
                    }
                }
            }, "hammer-" + t);
            threads.add(th);
            th.start();
        }
        for (Thread th : threads) th.join(GameThread.TIMEOUT_MS);
        Check.that(threads.stream().noneMatch(Thread::isAlive), "every hammering thread finished");
        Check.that(thrown.isEmpty(), "no native method threw while hammered " + thrown);
        // The menu takes one record a frame; "b" leaves only its own record in the queue.
        fromJavaThread("room", () -> host.setGooPlayMessage(new byte[] {'b'}));
        game.frames(10);
        Check.that(game.running(), "the game still runs after the hammering");
        Check.equal("MainScene", game.probe("scene"), "the main menu is still shown");
        Check.equal(before, gold(game), "nothing in the hammering credited gold");
        fromJavaThread("store", () -> host.setGooPlayMessage(new byte[] {'y', 3}));
        Check.equal(String.valueOf(before + 500), game.awaitProbe("gold", v -> Integer.parseInt(v) != before),
                    "a purchase after the hammering still arrives");
    }
}
