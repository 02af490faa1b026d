#pragma once
// The canvas snapshots that distortion undo restores, oldest first, with the
// paging thread that bounds the memory they take: while six or more are in
// memory it writes the oldest to the next numbered file of the program's
// temporary folder, and while fewer than five are left and files remain it
// brings the newest file back to the front. Undo, which takes from the newest
// end, is so fed from the files one at a time. Snapshots that went through a
// file come back as JPEG pictures, with its small losses.
//
// The list is shared by the user-interface thread and the paging thread; every
// access holds the one lock, each paging step included. The thread runs from
// Start while g_running is set, until Stop, which waits for it to leave.
#include <QImage>
#include <QString>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

// Snapshots an undo list keeps in memory: its paging thread pages out above this
// many and pages in below it.
inline constexpr std::size_t kSnapshotsInMemory = 5;

class SnapshotList {
public:
    // `fileTag` starts the names of this list's files, so that two lists can page
    // into one folder; `inMemory` snapshots stay in memory, the rest on disk.
    explicit SnapshotList(QString fileTag = {}, std::size_t inMemory = kSnapshotsInMemory)
        : m_fileTag(std::move(fileTag)), m_inMemory(inMemory)
    {
    }
    ~SnapshotList();
    SnapshotList(const SnapshotList&) = delete;
    SnapshotList& operator=(const SnapshotList&) = delete;

    // Starts the paging thread unless it runs; it leaves at once when g_running is clear.
    void Start();
    // Asks the thread to leave and waits until it has.
    void Stop();

    // Appends the newest snapshot. When `limit` or more are in memory, the oldest
    // are thrown away first so that limit - 1 remain; returns whether any was.
    bool Append(QImage snapshot, std::size_t limit);
    // Removes and returns the newest snapshot in memory; nothing while none is.
    std::optional<QImage> TakeNewest();
    // Empties the list, the paged files included.
    void Clear();

    std::size_t Count() const;
    int FileCount() const;
    // The file of paged snapshot n (1 is the oldest); empty before the thread has run.
    QString FilePath(int n) const;

private:
    void Run();
    bool PageOut();
    void PageIn();
    QString FilePathLocked(int n) const;

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<QImage> m_list;
    int m_files = 0;
    QString m_folder;
    const QString m_fileTag;
    const std::size_t m_inMemory;
    bool m_stop = false;
    std::thread m_thread;
};
