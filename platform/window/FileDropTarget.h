#pragma once

#include "platform/core/CString.h"

#include <QObject>

#include <functional>
#include <vector>

class QMimeData;

// Takes the drags of local files over the window it is installed on and
// hands their drops to a function, once the drop has returned: a message box
// about a file would otherwise hold up the program the file came from. Drags
// of anything else are refused.
class FileDropTarget : public QObject {
public:
    using Drop = std::function<void(const std::vector<CString>& files)>;
    explicit FileDropTarget(Drop drop) : m_drop(std::move(drop)) {}

    // The local files of a drag, in its order, as the bytes of their paths:
    // Qt's text of a path loses the bytes of a name that is not UTF-8, the
    // URL's encoding keeps them.
    static std::vector<CString> LocalFiles(const QMimeData* data);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Drop m_drop;
};
