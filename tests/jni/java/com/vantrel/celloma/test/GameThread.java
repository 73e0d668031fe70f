package com.vantrel.celloma.test;

import java.util.concurrent.Callable;
import java.util.concurrent.ConcurrentLinkedQueue;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.FutureTask;
import java.util.concurrent.TimeUnit;
import java.util.function.Predicate;

/**
 * The game's main thread: starts the game, then runs one frame after another, and between two frames
 * whatever the test hands it (probes, scripts). Anything thrown on it, including a Java exception left
 * pending by the library, is kept as the thread's failure.
 */
final class GameThread extends Thread {
    static final long TIMEOUT_MS = 60_000;

    private final String assets, data, out;
    private final ConcurrentLinkedQueue<Runnable> tasks = new ConcurrentLinkedQueue<>();
    private final CountDownLatch started = new CountDownLatch(1);
    private volatile boolean stopping = false;
    private volatile boolean running = false;
    private volatile Throwable failure = null;
    private volatile long frames = 0;

    GameThread(String assets, String data, String out) {
        super("game");
        this.assets = assets;
        this.data = data;
        this.out = out;
    }

    @Override
    public void run() {
        try {
            running = HeadlessGame.start(assets, data, out, 1);
            started.countDown();
            if (!running) return;
            while (!stopping) {
                for (Runnable r; (r = tasks.poll()) != null;) r.run();
                int rc = HeadlessGame.script("frames 1");
                if (rc != 0) throw new IllegalStateException("frames failed: " + rc);
                ++frames;
            }
        } catch (Throwable t) {
            failure = t;
        } finally {
            running = false;
            started.countDown();
            for (Runnable r; (r = tasks.poll()) != null;) r.run();  // unblocks waiting callers
            HeadlessGame.stop();
        }
    }

    /** True once the game runs; false when it did not start. */
    boolean awaitStart() throws InterruptedException {
        return started.await(TIMEOUT_MS, TimeUnit.MILLISECONDS) && running;
    }

    /** Runs the call between two frames and returns its result; null when the game has stopped. */
    <T> T call(Callable<T> c) throws Exception {
        FutureTask<T> task = new FutureTask<>(() -> running ? c.call() : null);
        tasks.add(task);
        return task.get(TIMEOUT_MS, TimeUnit.MILLISECONDS);
    }

    String probe(String name) throws Exception {
        return call(() -> HeadlessGame.probe(name));
    }

    /** The probe's value once it satisfies ok, or its last value after the time-out. */
    String awaitProbe(String name, Predicate<String> ok) throws Exception {
        long deadline = System.currentTimeMillis() + TIMEOUT_MS;
        String v = probe(name);
        while (running && (v == null || !ok.test(v)) && System.currentTimeMillis() < deadline) v = probe(name);
        return v;
    }

    /** Lets n more frames pass. */
    void frames(int n) throws Exception {
        call(() -> HeadlessGame.script("frames " + n));
    }

    long frameCount() {
        return frames;
    }

    boolean running() {
        return running;
    }

    Throwable failure() {
        return failure;
    }

    void finish() throws InterruptedException {
        stopping = true;
        join(TIMEOUT_MS);
    }
}
