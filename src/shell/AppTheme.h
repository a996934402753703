#pragma once

#include "shell/PageBackground.h"

#include <QObject>
#include <QPointer>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// The app-wide theme: the current page background, whether the tab's stack shows its root
// page (the carousel advances only then) and the window's size. One instance, owned by
// ViewStore. GUI thread only.
class AppTheme : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by ViewStore")
    Q_PROPERTY(orvane::PageBackground* style READ style WRITE setStyle NOTIFY styleChanged)
    Q_PROPERTY(bool allowUpdateBackground READ allowUpdateBackground WRITE setAllowUpdateBackground NOTIFY
                   allowUpdateBackgroundChanged)
    Q_PROPERTY(QSizeF viewport READ viewport WRITE setViewport NOTIFY viewportChanged)

public:
    // Writes the window size only when it differs, so layout code may report it freely.
    class SmartProxy
    {
    public:
        explicit SmartProxy(AppTheme& target)
            : target_(target)
        {}
        void setViewport(const QSizeF& size);

    private:
        AppTheme& target_;
    };

    explicit AppTheme(QObject* parent = nullptr);

    PageBackground* style() const { return style_; }
    // Takes the background over; the one it replaces goes once the event loop runs again,
    // after its observers have moved to the new one.
    void setStyle(PageBackground* style);
    bool allowUpdateBackground() const { return allowUpdateBackground_; }
    void setAllowUpdateBackground(bool allow);
    QSizeF viewport() const { return viewport_; }
    void setViewport(const QSizeF& size);

    SmartProxy smart() { return SmartProxy(*this); }

Q_SIGNALS:
    void styleChanged();
    void allowUpdateBackgroundChanged();
    void viewportChanged();

private:
    QPointer<PageBackground> style_;
    bool allowUpdateBackground_ = true;
    QSizeF viewport_{0, 0};
};

} // namespace orvane
