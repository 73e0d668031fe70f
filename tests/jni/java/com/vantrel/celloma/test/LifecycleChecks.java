package com.vantrel.celloma.test;

import com.vantrel.celloma.Celloma;
import java.util.concurrent.atomic.AtomicBoolean;
import java.util.concurrent.atomic.AtomicLong;
import java.util.concurrent.locks.LockSupport;

/**
 * Native methods called at a steady high rate while the engine starts and shuts down again and again.
 * Each caller rests a moment between rounds: unthrottled callers outrun a slow (sanitized) main
 * thread and the work they queue grows without bound.
 */
final class LifecycleChecks {
    private static final int STARTS = 6, CALLERS = 3;
    private static final long ROUND_REST_NANOS = 200_000;

    private LifecycleChecks() {}

    static void run(String assets, String data, String out) throws Exception {
        Celloma host = new Celloma();
        AtomicBoolean done = new AtomicBoolean(false);
        AtomicLong calls = new AtomicLong();
        Thread[] callers = new Thread[CALLERS];
        for (int t = 0; t < CALLERS; ++t) {
            callers[t] = new Thread(() -> {
                while (!done.get()) {
                    host.setUuid("u");
                    host.setGooPlayMessage(new byte[] {'w'});
                    host.setGooPlayOppName(SharedChecks.repeated('n', 300));
                    host.setChargePrice("gold_500|$1");
                    calls.addAndGet(4);
                    LockSupport.parkNanos(ROUND_REST_NANOS);
                }
            }, "caller-" + t);
            callers[t].start();
        }
        int started = 0;
        Throwable thrown = null;
        try {
            for (int i = 0; i < STARTS; ++i) {
                if (!HeadlessGame.start(assets, data, out, 1)) break;
                ++started;
                HeadlessGame.script("frames 20");
                HeadlessGame.stop();
            }
        } catch (Throwable e) {
            thrown = e;
        } finally {
            done.set(true);
            for (Thread c : callers) c.join(GameThread.TIMEOUT_MS);
        }
        Check.equal(STARTS, started, "the engine starts every time while native methods keep arriving");
        Check.that(thrown == null, "nothing was thrown across the starts and shutdowns: " + thrown);
        Check.that(calls.get() > 0, calls.get() + " native calls made across the starts and shutdowns");
    }
}
