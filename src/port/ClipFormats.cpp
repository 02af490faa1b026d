/*
 * Keeps one process-wide registry, guarded by a mutex, that maps lowercased format names to ids
 * handed out from 0xC000 upward and maps each id back to the name as first given; the MIME type is
 * built from that name.
 */
#include "port/ClipFormats.h"

#include <QHash>
#include <QMutex>

namespace {

// Registered formats take ids from this value on, as the platform's do.
constexpr UINT kFirstFormat = 0xC000;

struct Registry {
    QMutex mutex;
    QHash<QString, UINT> ids;
    QHash<UINT, QString> names;
};

Registry& TheRegistry()
{
    static Registry registry;
    return registry;
}

} // namespace

UINT RegisterClipboardFormat(const QString& name)
{
    if (name.isEmpty())
        return 0;
    Registry& r = TheRegistry();
    QMutexLocker lock(&r.mutex);
    const QString key = name.toLower();  // names compare without regard to case
    if (const auto it = r.ids.constFind(key); it != r.ids.constEnd())
        return *it;
    // Ids are dense: the third distinct name gets 0xC000 + 2, since the hash size counts the names
    // already registered.
    const UINT id = kFirstFormat + static_cast<UINT>(r.ids.size());
    r.ids.insert(key, id);
    r.names.insert(id, name);
    return id;
}

QString ClipboardFormatMime(UINT format)
{
    Registry& r = TheRegistry();
    QMutexLocker lock(&r.mutex);
    const auto it = r.names.constFind(format);
    return it == r.names.constEnd() ? QString() : QStringLiteral("application/x-") + it->toLower();
}
