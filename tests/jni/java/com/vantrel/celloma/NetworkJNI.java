package com.vantrel.celloma;

import java.util.ArrayList;
import java.util.List;
import java.util.function.Predicate;

/** The library's messages to the host, recorded in arrival order for the test to wait on. */
public final class NetworkJNI {
    /** One message: its code, its two ints or its text, and the thread it came on. */
    public static final class Message {
        public final int code, a, b;
        public final String text;  // null for an integer message
        public final String thread;

        Message(int code, int a, int b, String text) {
            this.code = code;
            this.a = a;
            this.b = b;
            this.text = text;
            this.thread = Thread.currentThread().getName();
        }

        @Override
        public String toString() {
            return text == null ? "(" + code + "," + a + "," + b + ")" : "(" + code + ",\"" + text + "\")";
        }
    }

    private static final List<Message> received = new ArrayList<>();

    private NetworkJNI() {}

    public static void doJniMessage(int code, int a, int b) {
        add(new Message(code, a, b, null));
    }

    public static void doStrMessage(int code, String text) {
        add(new Message(code, 0, 0, text));
    }

    private static synchronized void add(Message m) {
        received.add(m);
        NetworkJNI.class.notifyAll();
    }

    public static synchronized List<Message> all() {
        return new ArrayList<>(received);
    }

    /** The first message that matches, waiting up to timeoutMs for it; null when none came. */
    public static synchronized Message await(Predicate<Message> match, long timeoutMs) throws InterruptedException {
        long deadline = System.currentTimeMillis() + timeoutMs;
        while (true) {
            for (Message m : received)
                if (match.test(m)) return m;
            long left = deadline - System.currentTimeMillis();
            if (left <= 0) return null;
            NetworkJNI.class.wait(left);
        }
    }
}
