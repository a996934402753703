#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// While a page of poster cards is on screen, lets each card's decoded picture and its texture's
// storage (some 300 KB each) come from the C library's heaps, where the next card reuses the
// space the last one freed, instead of a fresh mapping each (see keepLargeBuffersOffTheHeap).
// A held Down in the album brings seven new cards a row: with a mapping each, every page of
// every picture is first touched anew, which costs far more than the decoding itself. When the
// last active holder goes (the page left or covered), the process's threshold comes back and
// the freed space is given back. Does nothing where the C library is not glibc.
class CardBufferReuse : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)

public:
    explicit CardBufferReuse(QObject* parent = nullptr);
    ~CardBufferReuse() override;

    bool active() const { return active_; }
    void setActive(bool active);

    // How many holders are active in the process (GUI thread only).
    static int activeHolders();

Q_SIGNALS:
    void activeChanged();

private:
    bool active_ = false;
};

} // namespace orvane
