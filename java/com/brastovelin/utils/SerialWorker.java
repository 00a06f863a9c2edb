package com.brastovelin.utils;

import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.Future;
import java.util.concurrent.TimeUnit;

/**
 * One Java thread of its own that runs the tasks of a service in order, as the device's
 * services call back on their own threads. Daemon, so it never keeps the VM alive.
 */
final class SerialWorker {
    private final ExecutorService executor;

    SerialWorker(String name) {
        executor = Executors.newSingleThreadExecutor(runnable -> {
            Thread thread = new Thread(runnable, name);
            thread.setDaemon(true);
            return thread;
        });
    }

    void post(Runnable task) {
        executor.execute(() -> {
            try {
                task.run();
            } catch (RuntimeException | UnsatisfiedLinkError e) {
                DesktopSettings.log("task failed: " + e);
            }
        });
    }

    /** Waits until every task posted before this call has run; false on time-out. */
    boolean waitUntilIdle(long timeoutMillis) {
        Future<?> marker = executor.submit(() -> {});
        try {
            marker.get(timeoutMillis, TimeUnit.MILLISECONDS);
            return true;
        } catch (Exception e) {
            return false;
        }
    }
}
