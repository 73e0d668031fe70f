package com.vantrel.util;

import java.util.ArrayList;
import java.util.List;

/** The consent manager's host side: the device country, and the pages it is asked to open. */
public final class GdprManager {
    public static volatile String country = "US";
    /** Makes gdpr_openUrl throw after it has noted the page, as a host whose browser is missing. */
    public static volatile boolean openFails = false;
    private static final List<String> opened = new ArrayList<>();
    private static int countryReads = 0;

    private GdprManager() {}

    public static synchronized String gdpr_getCountry() {
        ++countryReads;
        return country;
    }

    public static synchronized void gdpr_openUrl(String url) {
        opened.add(url);
        if (openFails) throw new IllegalStateException("no browser");
    }

    public static synchronized int countryReads() {
        return countryReads;
    }

    public static synchronized List<String> opened() {
        return new ArrayList<>(opened);
    }
}
