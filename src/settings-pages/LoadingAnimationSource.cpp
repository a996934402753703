/*
 * Turns the animation choice in the appearance settings into a source address, a loading flag and
 * an error text for QML. A quiet source starts in chooseFirst() and then follows the settings'
 * change signals, while a loud one waits for load(). Files and addresses go through the coroutine
 * run(), and a result that is still wanted ends in finish(), the one place that lowers the loading
 * flag. The methods that start a choice bump generation_ first, which is how a run overtaken by a
 * newer one knows to stop.
 */
#include "settings-pages/LoadingAnimationSource.h"

#include <QCoreApplication>

#include "core/platform/LateOutcome.h"
#include "settings/AnimationLoader.h"
#include "settings/AppearancesSettings.h"

#include <QTimer>

namespace orvane {

LoadingAnimationSource::LoadingAnimationSource(QObject* parent)
    : LoadingAnimationSource(AppearancesSettings::shared(), AnimationLoader::shared(), parent)
{}

LoadingAnimationSource::LoadingAnimationSource(AppearancesSettings& settings, AnimationLoader& loader,
                                               QObject* parent)
    : QObject(parent)
    , settings_(settings)
    , loader_(loader)
{
    // These four decide which animation plays and may start a new run; the two size signals below
    // are only passed on and reload nothing.
    for (auto changed :
         {&AppearancesSettings::animationSourceTypeChanged, &AppearancesSettings::builtinAnimationNameChanged,
          &AppearancesSettings::animationFilePathChanged, &AppearancesSettings::animationURLChanged})
        connect(&settings_, changed, this, &LoadingAnimationSource::onChoiceChanged);
    connect(&settings_, &AppearancesSettings::animationWidthChanged, this,
            &LoadingAnimationSource::sizeChanged);
    connect(&settings_, &AppearancesSettings::animationHeightChanged, this,
            &LoadingAnimationSource::sizeChanged);
}

LoadingAnimationSource::~LoadingAnimationSource() = default;

// Turning quiet on picks an animation at once. Turning it off keeps the source and does not cancel
// a run under way, and since run() reads quiet_ at its end, a failure of that run is then shown as
// a message.
void LoadingAnimationSource::setQuiet(bool quiet)
{
    if (quiet == quiet_)
        return;
    quiet_ = quiet;
    Q_EMIT quietChanged();
    if (quiet_)
        chooseFirst();
}

int LoadingAnimationSource::animationWidth() const
{
    return settings_.animationWidth();
}

int LoadingAnimationSource::animationHeight() const
{
    return settings_.animationHeight();
}

void LoadingAnimationSource::chooseFirst()
{
    // Makes a run still under way stale, so it cannot later replace what is chosen here.
    ++generation_;
    switch (settings_.animationSourceType()) {
    case AnimationSourceType::Builtin: {
        const AnimationLoader::Result found = loader_.builtin(settings_.builtinAnimationName());
        finish(found.error ? loader_.fallback() : found.source, {});
        break;
    }
    case AnimationSourceType::File:
        // The fallback plays while the file is read and checked off the GUI thread.
        finish(loader_.fallback(), {});
        // Keeps the number bumped above, so the file's result replaces the fallback unless
        // something newer starts meanwhile.
        QCoro::connect(run(generation_, false), this, [] {});
        break;
    case AnimationSourceType::Url:
        // Nothing is fetched for the first animation.
        finish(loader_.fallback(), {});
        break;
    }
}

void LoadingAnimationSource::onChoiceChanged()
{
    // The sheet loads when it is shown; the loading view follows every change.
    if (quiet_)
        QCoro::connect(run(++generation_, true), this, [] {});
}

// Raises the loading flag and clears the old error at once, but keeps the old source until
// finish(). The number is taken here, not when the timer fires: two quick calls take 1 and 2, both
// runs start, and the first is dropped because 1 is no longer current.
void LoadingAnimationSource::load()
{
    if (!isLoading_) {
        isLoading_ = true;
        Q_EMIT isLoadingChanged();
    }
    if (!errorMessage_.isEmpty()) {
        errorMessage_.clear();
        Q_EMIT errorMessageChanged();
    }
    // Always answered later, so the viewer sees the indicator before the animation.
    QTimer::singleShot(
        0, this, [this, generation = ++generation_] { QCoro::connect(run(generation, true), this, [] {}); });
}

QCoro::Task<void> LoadingAnimationSource::run(quint64 generation, bool fetch)
{
    // Taken before the first co_await, because the object can be destroyed while the coroutine is
    // suspended. After that point members are reached through self, not through this.
    const auto self = LateOutcome<LoadingAnimationSource>::drop(this);
    AnimationLoader::Result result;
    switch (settings_.animationSourceType()) {
    case AnimationSourceType::Builtin:
        result = loader_.builtin(settings_.builtinAnimationName());
        break;
    case AnimationSourceType::File: {
        QCoro::Task<AnimationLoader::Result> loading = loader_.file(settings_.animationFilePath());
        result = co_await std::move(loading);
    } break;
    case AnimationSourceType::Url:
        // Leaves without finish(), so the source and the loading flag stay as they are.
        if (!fetch)
            co_return;
        {
            QCoro::Task<AnimationLoader::Result> loading =
                loader_.url(settings_.animationURL(), QPointer<QObject>(this));
            result = co_await std::move(loading);
        }
        break;
    }
    // The view went, or a later load started: this one's answer is stale.
    if (!self || generation != self->generation_)
        co_return;
    // On failure a quiet source gets the fallback and no message, while a loud one gets an empty
    // source and the message.
    if (!result.error)
        self->finish(result.source, {});
    else if (self->quiet_)
        self->finish(self->loader_.fallback(), {});
    else
        self->finish({}, QCoreApplication::translate("Orvane", "动画加载失败: ") +
                             localizedDescription(*result.error));
}

// Sets each member before its signal and signals only real changes. The loading flag falls last,
// so a handler of isLoadingChanged already finds the new source and message.
void LoadingAnimationSource::finish(const QUrl& source, const QString& message)
{
    if (source != source_) {
        source_ = source;
        Q_EMIT sourceChanged();
    }
    if (message != errorMessage_) {
        errorMessage_ = message;
        Q_EMIT errorMessageChanged();
    }
    if (isLoading_) {
        isLoading_ = false;
        Q_EMIT isLoadingChanged();
    }
}

} // namespace orvane

#include "moc_LoadingAnimationSource.cpp"
