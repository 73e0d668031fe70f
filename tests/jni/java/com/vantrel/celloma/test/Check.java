package com.vantrel.celloma.test;

import java.util.Objects;

/** Checks that report every outcome and count the failures. */
final class Check {
    private static int failures = 0;

    private Check() {}

    static boolean that(boolean ok, String what) {
        System.out.println((ok ? "ok    " : "FAIL  ") + what);
        if (!ok) ++failures;
        return ok;
    }

    static boolean equal(Object expected, Object actual, String what) {
        boolean ok = Objects.equals(expected, actual);
        return that(ok, what + (ok ? "" : ": expected <" + expected + "> but was <" + actual + ">"));
    }

    static int failures() {
        return failures;
    }
}
