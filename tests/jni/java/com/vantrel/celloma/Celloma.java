package com.vantrel.celloma;

/** The host activity's side of the library: loads it and calls its native methods. */
public class Celloma {
    public static void loadLibrary(String path) {
        System.load(path);
    }

    public native void setCountryLang(String country, int language);

    public native void setAppVersion(String code, String name);

    public native void setUuid(String id);

    public native void setChargePrice(String priceList);

    public native void setGooPlayMessage(byte[] message);

    public native void setGooPlayOppName(byte[] name);

    public native void setGooPlayOppInfo(byte[] nation, int wins, int losses, int stage1, int stage2, int stage3);

    public native void setReward(byte[] message, int gold);

    public native void setLoadSnapshot(String snapshot);
}
