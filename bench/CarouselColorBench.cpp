// The average colour of a backdrop as the home carousel takes it (a reduced decode and the
// mean, on the thread pool) against a full-size decode and a mean over every pixel of the
// same file, in the same run, rounds interleaved. Backdrops are 3840 × 2160 and 1280 × 720
// JPEGs with photo-like content made at start. The verdict is on wall-clock time, the hop
// to the pool included; the CPU time each path spends on its own thread is printed beside it,
// as that holds steady on a loaded machine where wall-clock time does not.
//
//   carousel_color_bench [rounds]

#include "SyntheticPicture.h"

#include "BenchClock.h"
#include "components/BackdropColor.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <QtConcurrent>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <optional>

using namespace orvane;

namespace {

QByteArray backdrop(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    QRadialGradient sky(width * 0.3, height * 0.2, width * 0.9);
    sky.setColorAt(0, QColor(250, 190, 120));
    sky.setColorAt(0.5, QColor(90, 70, 140));
    sky.setColorAt(1, QColor(10, 20, 40));
    painter.fillRect(image.rect(), sky);
    QRandomGenerator random(7);
    for (int i = 0; i < 60; ++i) {
        painter.setBrush(
            QColor::fromHsv(random.bounded(360), 120 + random.bounded(120), 60 + random.bounded(180)));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPointF(random.bounded(width), random.bounded(height)),
                            random.bounded(width / 6) + 10, random.bounded(height / 6) + 10);
    }
    painter.end();
    bench::addGrain(image, random, 8);
    return bench::encodedPicture(image, "JPEG", 85);
}

// The reference: every pixel of the full picture.
std::optional<QColor> fullMean(const QByteArray& bytes)
{
    const QImage image = QImage::fromData(bytes).convertToFormat(QImage::Format_RGB32);
    if (image.isNull())
        return std::nullopt;
    double red = 0, green = 0, blue = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            red += qRed(line[x]);
            green += qGreen(line[x]);
            blue += qBlue(line[x]);
        }
    }
    const double count = double(image.width()) * image.height();
    return QColor(int(std::lround(red / count)), int(std::lround(green / count)),
                  int(std::lround(blue / count)));
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    bool allMet = true;
    for (const QSize size : {QSize(3840, 2160), QSize(1280, 720)}) {
        const QByteArray bytes = backdrop(size.width(), size.height());
        QList<double> ours;
        QList<double> full;
        QList<double> oursCpu;
        QList<double> fullCpu;
        std::optional<QColor> ourColour;
        std::optional<QColor> fullColour;
        for (int round = 0; round < rounds; ++round) {
            QElapsedTimer clock;
            clock.start();
            double cpu = 0;
            ourColour = QtConcurrent::run([&bytes, &cpu] {
                            const double start = bench::threadCpuMs();
                            auto colour = backdropColor(bytes);
                            cpu = bench::threadCpuMs() - start;
                            return colour;
                        }).result();
            ours.append(double(clock.nsecsElapsed()) / 1e6);
            oursCpu.append(cpu);
            clock.restart();
            const double start = bench::threadCpuMs();
            fullColour = fullMean(bytes);
            fullCpu.append(bench::threadCpuMs() - start);
            full.append(double(clock.nsecsElapsed()) / 1e6);
        }
        if (!ourColour || !fullColour)
            return 1;
        const int difference = std::max({std::abs(ourColour->red() - fullColour->red()),
                                         std::abs(ourColour->green() - fullColour->green()),
                                         std::abs(ourColour->blue() - fullColour->blue())});
        const double ratio = bench::median(ours) / bench::median(full);
        const bool met = ratio <= 0.3 && difference <= 2;
        allMet = allMet && met;
        std::printf(
            "%dx%d (%lld bytes): ours %.2f ms, full %.2f ms, ratio %.3f (target <= 0.3); colour %s vs %s, "
            "difference %d/255 (target <= 2) %s\n",
            size.width(), size.height(), static_cast<long long>(bytes.size()), bench::median(ours),
            bench::median(full), ratio, qPrintable(ourColour->name()), qPrintable(fullColour->name()),
            difference, met ? "met" : "NOT MET");
        std::printf("    CPU time: ours %.2f ms, full %.2f ms, ratio %.3f\n", bench::median(oursCpu),
                    bench::median(fullCpu), bench::median(oursCpu) / bench::median(fullCpu));
    }
    return allMet ? 0 : 2;
}
