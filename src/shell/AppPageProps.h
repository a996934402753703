#pragma once

#include <QMarginsF>
#include <QObject>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace orvane {

// The layout metrics the pages share, in stage pixels. The published metrics announce their
// changes; the status-bar and home-indicator heights are set once, before any page reads them.
// GUI thread only.
class AppPageProps : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(double kScrollContentTopMargin READ kScrollContentTopMargin WRITE setKScrollContentTopMargin
                   NOTIFY kScrollContentTopMarginChanged)
    Q_PROPERTY(double kScrollContentBottomMargin READ kScrollContentBottomMargin WRITE
                   setKScrollContentBottomMargin NOTIFY kScrollContentBottomMarginChanged)
    Q_PROPERTY(double kAppNavigationBarHeight READ kAppNavigationBarHeight WRITE setKAppNavigationBarHeight
                   NOTIFY kAppNavigationBarHeightChanged)
    Q_PROPERTY(double kAppNavigationBarOffsetX READ kAppNavigationBarOffsetX WRITE setKAppNavigationBarOffsetX
                   NOTIFY kAppNavigationBarOffsetXChanged)
    // left = leading, right = trailing.
    Q_PROPERTY(
        QMarginsF safeAreaInsets READ safeAreaInsets WRITE setSafeAreaInsets NOTIFY safeAreaInsetsChanged)
    Q_PROPERTY(double statusBarHeight MEMBER statusBarHeight CONSTANT)
    Q_PROPERTY(double homeIndicatorHeight MEMBER homeIndicatorHeight CONSTANT)

public:
    // Holds its target without owning it; nothing writes through it yet.
    struct SmartProxy
    {
        AppPageProps& target;
    };

    static AppPageProps& shared();
    static AppPageProps* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    // Takes a parent (null for none) so that QML asks create() for the shared instance
    // instead of making one of its own.
    explicit AppPageProps(QObject* parent);

    double kScrollContentTopMargin() const { return kScrollContentTopMargin_; }
    void setKScrollContentTopMargin(double value);
    double kScrollContentBottomMargin() const { return kScrollContentBottomMargin_; }
    void setKScrollContentBottomMargin(double value);
    double kAppNavigationBarHeight() const { return kAppNavigationBarHeight_; }
    void setKAppNavigationBarHeight(double value);
    double kAppNavigationBarOffsetX() const { return kAppNavigationBarOffsetX_; }
    void setKAppNavigationBarOffsetX(double value);
    QMarginsF safeAreaInsets() const { return safeAreaInsets_; }
    void setSafeAreaInsets(const QMarginsF& insets);

    SmartProxy smart() { return SmartProxy{*this}; }

    double statusBarHeight = 0;
    double homeIndicatorHeight = 0;

Q_SIGNALS:
    void kScrollContentTopMarginChanged();
    void kScrollContentBottomMarginChanged();
    void kAppNavigationBarHeightChanged();
    void kAppNavigationBarOffsetXChanged();
    void safeAreaInsetsChanged();

private:
    double kScrollContentTopMargin_ = 44;
    double kScrollContentBottomMargin_ = 92;
    double kAppNavigationBarHeight_ = 36;
    double kAppNavigationBarOffsetX_ = 48;
    QMarginsF safeAreaInsets_;
};

} // namespace orvane
