// How long the Qt window takes to show many log lines as a conversion sends them: a worker thread
// logs each line through the window's worker host, which follows the newest line, and the clock
// stops when the window has added them all and shows the last. A measurement, not a test:
//   kuzo_log_benchmark [LINES]   (100000 when not given; QT_QPA_PLATFORM=offscreen without a
//   display)
#include "ui/WorkerHost.h"
#include "ui/qt/frmKuzo.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const long lines = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 100'000;
    if (lines <= 0) {
        std::fprintf(stderr, "usage: kuzo_log_benchmark [LINES]\n");
        return 2;
    }
    kuzo::ui::frmKuzo window;
    window.Form_Load();
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::fprintf(stderr, "kuzo_log_benchmark: the window was not shown\n");
        return 1;
    }
    auto* log = window.findChild<QListWidget*>(QStringLiteral("lstLog"));
    window.ClearLogLines();

    kuzo::ui::WorkerHost host(window, "Kuzo");
    QElapsedTimer clock;
    clock.start();
    // Lines as fast as the worker can send them, as a conversion that reports a long list does.
    std::thread worker([&host, lines] {
        for (long i = 0; i < lines; ++i) {
            host.LogLine(std::to_string(lines - i) + " Bytes left to copy");
        }
    });
    const bool shown = QTest::qWaitFor(
        [&] { return log->count() == lines && window.LogShowsLastLine(); }, 24 * 3600 * 1000);
    QCoreApplication::processEvents(); // the last layout and paint
    const double seconds = static_cast<double>(clock.elapsed()) / 1000.0;
    worker.join();
    if (!shown) {
        std::fprintf(stderr, "kuzo_log_benchmark: the log did not show its last line\n");
        return 1;
    }
    std::printf("%ld lines in %.2f s, %.1f µs each\n", lines, seconds, seconds * 1e6 / lines);
    return 0;
}
