package com.vantrel.celloma.test;

import com.vantrel.celloma.Celloma;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Comparator;
import java.util.stream.Stream;

/**
 * The Java host test: loads libcelloma.so into this VM, runs the game headless on a thread of its
 * own and checks the round trips between Java and the library.
 * Arguments: MODE (full, missing, consent, lifecycle) LIBRARY ASSETS.
 */
public final class HostTest {
    private HostTest() {}

    public static void main(String[] args) throws Exception {
        if (args.length != 3) {
            System.err.println("usage: HostTest full|missing|consent|lifecycle LIBRARY ASSETS");
            System.exit(2);
        }
        String mode = args[0];
        Celloma.loadLibrary(Path.of(args[1]).toAbsolutePath().toString());
        Path work = Files.createTempDirectory("celloma-jni-" + mode + "-");
        Path data = Files.createDirectories(work.resolve("data")), out = Files.createDirectories(work.resolve("out"));
        if (mode.equals("lifecycle")) {
            LifecycleChecks.run(args[2], data.toString(), out.toString());
            removeTree(work);
            System.out.println(Check.failures() == 0 ? "all checks passed" : Check.failures() + " checks failed");
            System.exit(Check.failures() == 0 ? 0 : 1);
        }
        if (mode.equals("consent")) ConsentChecks.prepare();
        GameThread game = new GameThread(args[2], data.toString(), out.toString());
        game.start();
        try {
            if (Check.that(game.awaitStart(), "the game starts inside the VM")) {
                Celloma host = new Celloma();
                switch (mode) {
                    case "full" -> FullChecks.run(game, host);
                    case "missing" -> MissingChecks.run(game, host);
                    case "consent" -> ConsentChecks.run(game);
                    default -> Check.that(false, "unknown mode " + mode);
                }
            }
        } finally {
            game.finish();
            removeTree(work);
        }
        Check.that(game.failure() == null, "nothing was thrown on the game's thread: " + game.failure());
        Check.that(game.frameCount() > 0, "the game ran " + game.frameCount() + " frames");
        System.out.println(Check.failures() == 0 ? "all checks passed" : Check.failures() + " checks failed");
        System.exit(Check.failures() == 0 ? 0 : 1);
    }

    private static void removeTree(Path dir) throws IOException {
        try (Stream<Path> all = Files.walk(dir)) {
            all.sorted(Comparator.reverseOrder()).forEach(p -> p.toFile().delete());
        }
    }
}
