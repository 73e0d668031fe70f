package com.vantrel.util;

/** The more-games catalogue's host side: starts the catalogue and reports installed applications. */
public class MoreManager {
    public native int NativeMoreSet(String osKey, String imageType, String country, String appId, String reserved,
                                    int screen, int skipFirst);

    public native int NativeInstallPackage(String appId);
}
