// The least CPU a Qt program can spend on what the idle main screen must show,
// measured on this machine: the yardstick for the program's own idle figure
// (scripts/measure-cpu.sh).
//
//   bench_idle_floor [--seconds S]
//
// Each line runs a window as large as the main screen for S seconds (default
// 30) on the real clock and prints the CPU time the process spent per second:
//   wake-2hz     a timer twice a second that changes nothing;
//   blink-2hz    the same timer turning a 151x27 text-sized rectangle red and
//                blue (the status box's blink, drawn as a plain fill);
//   blink+clock  the blink and, every second, a new time in a label (the
//                status bar's clock).
// The main screen does at least the last of these: its status box blinks
// twice a second and its clock and countdown change every second.
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QPainter>
#include <QTime>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

double processCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

class BlinkBox : public QWidget {
public:
    using QWidget::QWidget;
    bool red = false;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), red ? QColor(255, 0, 0) : QColor(0, 0, 255));
    }
};

// Runs the event loop for `ms` milliseconds.
void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

enum class Mode { Wake, Blink, BlinkAndClock };

double measure(Mode mode, int seconds)
{
    QWidget window;
    window.resize(1024, 740);
    auto* box = new BlinkBox(&window);
    box->setGeometry(860, 120, 151, 27);
    auto* clock = new QLabel(QStringLiteral("00:00:00"), &window);
    clock->setGeometry(700, 715, 70, 20);
    window.show();

    int halfSeconds = 0;
    QTimer timer;
    timer.setInterval(500);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ++halfSeconds;
        if (mode == Mode::Wake)
            return;
        box->red = !box->red;
        box->update();
        if (mode == Mode::BlinkAndClock && halfSeconds % 2 == 0)
            clock->setText(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
    });
    timer.start();

    // Settled first: the first paints and font loading are not counted.
    runFor(3000);
    const double cpuStart = processCpuMs();
    QElapsedTimer wall;
    wall.start();
    runFor(seconds * 1000);
    return (processCpuMs() - cpuStart) / (double(wall.elapsed()) / 1000.0);
}

} // namespace

int main(int argc, char** argv)
{
    int seconds = 30;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
            seconds = std::atoi(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: bench_idle_floor [--seconds S]\n");
            return 2;
        }
    }
    if (seconds <= 0) {
        std::fprintf(stderr, "bench_idle_floor: --seconds must be a positive number\n");
        return 2;
    }
    QApplication app(argc, argv);
    const struct {
        const char* name;
        Mode mode;
    } runs[] = {{"wake-2hz", Mode::Wake},
                {"blink-2hz", Mode::Blink},
                {"blink+clock", Mode::BlinkAndClock}};
    for (const auto& run : runs)
        std::printf("%-12s %6.3f ms/s\n", run.name, measure(run.mode, seconds));
    return 0;
}
