package com.velmora.game;

import java.util.ArrayList;
import java.util.HashSet;
import java.util.List;
import java.util.Set;

/** What the game asked of the host, one line a call, in order. */
final class Calls {
    private static final List<String> lines = new ArrayList<>();
    /** Calls that throw, each once, as a host that fails would. */
    static final Set<String> failing = new HashSet<>();

    private Calls() {}

    static void record(String line) {
        lines.add(line);
        if (failing.remove(line))
            throw new IllegalStateException("the host failed in " + line);
    }

    static List<String> take() {
        List<String> taken = new ArrayList<>(lines);
        lines.clear();
        return taken;
    }
}
