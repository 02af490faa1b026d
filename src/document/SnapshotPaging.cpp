/*
 * Implements a snapshot list whose paging thread moves snapshots between a deque in memory and
 * numbered files in the temporary folder, under the one mutex that Append, TakeNewest and Clear
 * also take on the user-interface thread. Page-out writes the front of the deque to file m_files +
 * 1, and page-in reads file m_files back to the front, so the files form a stack below the oldest
 * snapshot in memory. Each call that changes the list wakes the thread, which otherwise polls.
 */
#include "document/SnapshotPaging.h"

#include "image/ImageFile.h"
#include "port/AppGlobals.h"
#include "port/TempFolder.h"

#include <QFile>
#include <chrono>

namespace {

using namespace std::chrono_literals;
// The longest wait between checks, so that a cleared g_running, which no wait watches, is seen
// within a tenth of a second.
constexpr auto kIdlePoll = 100ms;
// A short pause between page-outs, so that a burst of appended snapshots drains to disk quickly.
constexpr auto kAfterPageOut = 10ms;

} // namespace

SnapshotList::~SnapshotList()
{
    // Joins the thread before the members its loop reads are destroyed.
    Stop();
}

void SnapshotList::Start()
{
    if (m_thread.joinable())
        return;
    {
        std::lock_guard lock(m_mutex);
        // Cleared so that a list stopped once can be started again.
        m_stop = false;
    }
    m_thread = std::thread([this] { Run(); });
}

void SnapshotList::Stop()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

bool SnapshotList::Append(QImage snapshot, std::size_t limit)
{
    bool trimmed = false;
    {
        std::lock_guard lock(m_mutex);
        // A limit of zero means no limit; otherwise the oldest in memory go first, e.g. limit 3
        // with 3 held drops one, and the push makes 3 again. Paged files are not counted.
        while (limit > 0 && m_list.size() >= limit) {
            m_list.pop_front();
            trimmed = true;
        }
        m_list.push_back(std::move(snapshot));
    }
    m_wake.notify_all();
    return trimmed;
}

std::optional<QImage> SnapshotList::TakeNewest()
{
    std::optional<QImage> newest;
    {
        std::lock_guard lock(m_mutex);
        if (m_list.empty())
            return std::nullopt;
        newest = std::move(m_list.back());
        m_list.pop_back();
    }
    // Wakes the thread, which may now page a file back in.
    m_wake.notify_all();
    return newest;
}

void SnapshotList::Clear()
{
    std::lock_guard lock(m_mutex);
    m_list.clear();
    // Counts down from the newest file, leaving m_files at zero even when every name is empty.
    for (; m_files > 0; --m_files)
        QFile::remove(FilePathLocked(m_files));
}

std::size_t SnapshotList::Count() const
{
    std::lock_guard lock(m_mutex);
    return m_list.size();
}

int SnapshotList::FileCount() const
{
    std::lock_guard lock(m_mutex);
    return m_files;
}

QString SnapshotList::FilePath(int n) const
{
    std::lock_guard lock(m_mutex);
    return FilePathLocked(n);
}

QString SnapshotList::FilePathLocked(int n) const
{
    // For example, tag "redo-" and n 2 give the folder followed by "redo-2.png"; before Run sets a
    // folder, every name is empty.
    return m_folder.isEmpty() ? QString() : m_folder + m_fileTag + QString::number(n) + QStringLiteral(".png");
}

void SnapshotList::Run()
{
    ++g_threadCount;
    const QString folder = TempFolderPath();
    {
        std::unique_lock lock(m_mutex);
        m_folder = folder;
        const auto stopping = [this] { return m_stop; };
        const auto workWaiting = [this] {
            return m_stop || m_list.size() > m_inMemory || (m_list.size() < m_inMemory && m_files > 0);
        };
        while (g_running != 0 && !m_stop) {
            if (m_list.size() > m_inMemory) {
                // A snapshot that cannot be written stays in memory; try again later.
                m_wake.wait_for(lock, PageOut() ? kAfterPageOut : kIdlePoll, stopping);
            } else if (m_list.size() < m_inMemory && m_files > 0) {
                PageIn();
            } else {
                m_wake.wait_for(lock, kIdlePoll, workWaiting);
            }
        }
    }
    --g_threadCount;
}

bool SnapshotList::PageOut()
{
    const QString name = FilePathLocked(m_files + 1);
    if (name.isEmpty())
        return false;
    const QImage& oldest = m_list.front();
    bool written = false;
    if (oldest.isNull()) {
        // A snapshot lost earlier travels as an empty file, keeping its place in the order.
        QFile empty(name);
        written = empty.open(QIODevice::WriteOnly | QIODevice::Truncate);
    } else {
        written = SaveJpeg(oldest, name) != 0;
    }
    if (!written)
        return false;
    m_list.pop_front();
    ++m_files;
    return true;
}

void SnapshotList::PageIn()
{
    const QString name = FilePathLocked(m_files);
    // A missing or unreadable file comes back as a null snapshot, which undo skips.
    m_list.push_front(LoadImageFile(name));
    QFile::remove(name);
    --m_files;
}
