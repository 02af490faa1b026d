#pragma once
// What one piece of work costs this process: the CPU time of the calling thread
// and the growth of the peak resident memory. CPU time, unlike wall time, does
// not grow when a busy machine runs other work meanwhile.
#include <QFile>
#include <QRegularExpression>
#include <ctime>
#include <functional>

struct ResourceUse {
    double cpuMs = 0;
    double peakGrowthMb = 0;
};

namespace resource_use_detail {

inline double ThreadCpuMs()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// A field of /proc/self/status in kB.
inline double StatusKb(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QRegularExpression line(QStringLiteral("^%1:\\s*(\\d+)").arg(QLatin1String(field)),
                                  QRegularExpression::MultilineOption);
    const auto match = line.match(QString::fromLatin1(status.readAll()));
    return match.hasMatch() ? match.captured(1).toDouble() : 0;
}

} // namespace resource_use_detail

// Runs the work and measures it. The peak is reset first (clear_refs 5), so the
// growth is this work's own.
inline ResourceUse MeasureUse(const std::function<void()>& work)
{
    using namespace resource_use_detail;
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
    clear.close();
    const double rssBefore = StatusKb("VmRSS");
    const double cpuBefore = ThreadCpuMs();
    work();
    ResourceUse use;
    use.cpuMs = ThreadCpuMs() - cpuBefore;
    use.peakGrowthMb = (StatusKb("VmHWM") - rssBefore) / 1024.0;
    return use;
}
