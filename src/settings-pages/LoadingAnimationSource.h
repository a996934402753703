#pragma once

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

namespace orvane {

class AnimationLoader;
class AppearancesSettings;

// The loading animation the appearance settings choose, for QML: the checked document's
// address in `source`, the drawn size, and while `quiet` is false the failure as the
// viewer reads it. A quiet source (the player's loading view) shows the bundled fallback
// for every failure, picks the first animation without fetching anything and follows later
// changes of the choice, fetching an address then; a loud one (the preview sheet) loads
// when asked. Of several loads the latest one wins; an older one finishing later is dropped.
class LoadingAnimationSource : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool quiet READ quiet WRITE setQuiet NOTIFY quietChanged)
    Q_PROPERTY(QUrl source READ source NOTIFY sourceChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY errorMessageChanged)
    Q_PROPERTY(int animationWidth READ animationWidth NOTIFY sizeChanged)
    Q_PROPERTY(int animationHeight READ animationHeight NOTIFY sizeChanged)

public:
    explicit LoadingAnimationSource(QObject* parent = nullptr);
    // Over other settings and another loader (tests).
    LoadingAnimationSource(AppearancesSettings& settings, AnimationLoader& loader, QObject* parent = nullptr);
    ~LoadingAnimationSource() override;

    bool quiet() const { return quiet_; }
    void setQuiet(bool quiet);
    QUrl source() const { return source_; }
    bool isLoading() const { return isLoading_; }
    QString errorMessage() const { return errorMessage_; }
    int animationWidth() const;
    int animationHeight() const;

    // Starts a fresh load of the current choice.
    Q_INVOKABLE void load();

Q_SIGNALS:
    void quietChanged();
    void sourceChanged();
    void isLoadingChanged();
    void errorMessageChanged();
    void sizeChanged();

private:
    // The first animation of a quiet source: no fetch.
    void chooseFirst();
    void onChoiceChanged();
    QCoro::Task<void> run(quint64 generation, bool fetch);
    void finish(const QUrl& source, const QString& message);

    AppearancesSettings& settings_;
    AnimationLoader& loader_;
    bool quiet_ = false;
    QUrl source_;
    bool isLoading_ = true;
    QString errorMessage_;
    // Bumped by every load; a finishing load whose number is no longer current is dropped.
    quint64 generation_ = 0;
};

} // namespace orvane
