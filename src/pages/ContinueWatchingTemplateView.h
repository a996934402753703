/*
 * Holds the values a continue-watching card's style draws, as properties that bindings can follow.
 * Each setter ignores an equal value, and otherwise stores before it signals, so a handler that
 * reads the property back gets the new value and a repeated assignment causes no redraw through
 * these signals.
 */
#pragma once

#include "components/CardTemplateView.h"
#include "pages/ContinueWatchingTemplate.h"

#include <QString>

namespace orvane {

// One continue-watching card: the title, the watched fraction (0 to 1) and the picture's
// address, drawn by the installed continue-watching style.
class ContinueWatchingTemplateView : public CardTemplateView
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(double progress READ progress WRITE setProgress NOTIFY progressChanged)
    Q_PROPERTY(QString imageUrl READ imageUrl WRITE setImageUrl NOTIFY imageUrlChanged)

public:
    // The template's meta-object tells the base class which card family's style this view belongs
    // to.
    explicit ContinueWatchingTemplateView(QQuickItem* parent = nullptr)
        : CardTemplateView(ContinueWatchingTemplate::staticMetaObject, parent)
    {}

    QString title() const { return title_; }
    void setTitle(const QString& title)
    {
        if (title == title_)
            return;
        title_ = title;
        Q_EMIT titleChanged();
    }
    double progress() const { return progress_; }
    void setProgress(double progress)
    {
        // Compared exactly and not clamped: keeping to 0 to 1 is up to the caller, as
        // ContinueWatchingCard::progress() does.
        if (progress == progress_)
            return;
        progress_ = progress;
        Q_EMIT progressChanged();
    }
    QString imageUrl() const { return imageUrl_; }
    void setImageUrl(const QString& imageUrl)
    {
        if (imageUrl == imageUrl_)
            return;
        imageUrl_ = imageUrl;
        Q_EMIT imageUrlChanged();
    }

Q_SIGNALS:
    void titleChanged();
    void progressChanged();
    void imageUrlChanged();

private:
    QString title_;
    // Assigning 0 to a new card therefore emits nothing.
    double progress_ = 0;
    QString imageUrl_;
};

} // namespace orvane
